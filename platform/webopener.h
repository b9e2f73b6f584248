// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a web address in the user's default browser. Failures stay silent.
#pragma once

#include <QList>
#include <QUrl>

class WebOpener {
public:
    virtual ~WebOpener() = default;
    virtual void open(const QUrl& url) = 0;
};

class DesktopWebOpener : public WebOpener {
public:
    void open(const QUrl& url) override;
};

// The maker's site: the host set by the build, and a page on it ("/stellaro.html").
QUrl makerHomePage();
QUrl makerPage(const QString& path);
