// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/webopener.h"

#include <QDesktopServices>

#include "version.h"

void DesktopWebOpener::open(const QUrl& url) {
    // The game goes on whatever the browser does.
    QDesktopServices::openUrl(url);
}

QUrl makerHomePage() { return QUrl(QString::fromLatin1(appversion::webHost) + "/"); }

QUrl makerPage(const QString& path) {
    return QUrl(QString::fromLatin1(appversion::webHost) + path);
}
