// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gives a top-level window the look of a PNG image with per-pixel transparency.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

class QObject;
class QWidget;

class LayeredWindow {
public:
    LayeredWindow();
    ~LayeredWindow();
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    // Draws the image at `path` pixel for pixel from the top-left corner into an image of
    // the window's client size (cut at the right and bottom, the rest fully transparent)
    // and makes that the whole appearance of the window: frameless, see-through where
    // the image is, and without mouse input where it is fully transparent. A file that
    // cannot be read as an image gives a fully transparent window.
    void MakeTrans(const QString& path, QWidget* window);
    // Releases the image. The window itself is left as it is.
    void UnloadPNGForm();

    // The window's appearance, kept from MakeTrans to UnloadPNGForm (null otherwise).
    const QImage& offscreenImage() const { return offscreen_; }

private:
    QImage offscreen_;
    std::unique_ptr<QObject> painter_;
};
