// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layered/layeredwindow.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QVector>
#include <QWidget>
#include <utility>

#include "platform/compositing.h"
#include "ui/common/pictures.h"

namespace {

// Paints the window from the image in place of its own painting.
//
// Where the screen does not blend translucent windows with what lies beneath them (X11
// without a compositing manager), the image is laid over a copy of what the screen
// showed under the window as it appeared, as splash screens do there: its
// half-transparent pixels look as they would over the desktop, not dark, and its clear
// pixels, left out of the window's shape, still show the desktop itself.
class ImagePainter : public QObject {
public:
    ImagePainter(QWidget* window, const QImage& image) : window_(window), image_(image) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Show:  // before the window reaches the screen
                layOverScreen();
                return false;
            case QEvent::Hide:
                overScreen_ = QImage();
                return false;
            case QEvent::Paint: {
                QPainter p(window_);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                if (!overScreen_.isNull()) {
                    p.drawImage(0, 0, overScreen_);
                    return true;
                }
                p.fillRect(window_->rect(), Qt::transparent);
                p.drawImage(0, 0, image_);
                return true;
            }
            default:
                return false;
        }
    }

private:
    void layOverScreen() {
        overScreen_ = QImage();
        if (image_.isNull() || screenBlendsTranslucentWindows(window_)) return;
        QScreen* screen = window_->screen();
        if (!screen) return;
        const QRect area = window_->geometry();
        const QPoint at = area.topLeft() - screen->geometry().topLeft();
        QImage under = screen->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
        if (under.isNull()) return;
        // In the window's own coordinates, whatever the screen's pixel ratio.
        QPainter(&under).drawImage(0, 0, image_);
        overScreen_ = std::move(under);
    }

    QWidget* window_;
    const QImage& image_;
    QImage overScreen_;  // the image over what lay beneath, when the screen does not blend
};

// The pixels that are not fully transparent, as bands of rows with the same spans.
QRegion visiblePixels(const QImage& image) {
    QVector<QRect> rects;
    QVector<QRect> band;  // spans of the band being built, one row high so far
    int bandTop = 0, bandHeight = 0;
    auto closeBand = [&]() {
        for (QRect r : band) {
            r.setTop(bandTop);
            r.setHeight(bandHeight);
            rects.append(r);
        }
    };
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QVector<QRect> spans;
        for (int x = 0; x < width;) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && qAlpha(line[x]) != 0) ++x;
            spans.append(QRect(start, y, x - start, 1));
        }
        bool same = spans.size() == band.size();
        for (int i = 0; same && i < spans.size(); ++i)
            same = spans[i].left() == band[i].left() && spans[i].width() == band[i].width();
        if (same && bandHeight > 0) {
            ++bandHeight;
            continue;
        }
        closeBand();
        band = spans;
        bandTop = y;
        bandHeight = 1;
    }
    closeBand();
    QRegion region;
    if (!rects.isEmpty()) region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace

// PNG is read by Qt itself: every picture of the program depends on it.
static_assert(QT_CONFIG(imageformat_png), "the windows need a Qt that reads PNG");

LayeredWindow::LayeredWindow() = default;
LayeredWindow::~LayeredWindow() = default;

void LayeredWindow::MakeTrans(const QString& path, QWidget* window) {
    UnloadPNGForm();
    if (!window) return;

    offscreen_ = QImage(window->size(), QImage::Format_ARGB32_Premultiplied);
    offscreen_.fill(Qt::transparent);

    QImage picture = readPictureFile(path);
    if (!picture.isNull() && !offscreen_.isNull()) {
        // One image pixel to one window pixel, whatever resolution the file declares.
        picture.setDevicePixelRatio(1.0);
        QPainter p(&offscreen_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture);
    }

    const bool wasVisible = window->isVisible();
    const QRegion visible = offscreen_.isNull() ? QRegion() : visiblePixels(offscreen_);
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    // Clicks on see-through pixels go to whatever lies behind. Qt has no input-only
    // shape, so the mask also clips drawing, which only takes away clear pixels. A
    // window that shows nothing takes no input at all (an empty mask means "no mask").
    window->setWindowFlag(Qt::WindowTransparentForInput, visible.isEmpty());
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    if (visible.isEmpty())
        window->clearMask();
    else
        window->setMask(visible);

    painter_ = std::make_unique<ImagePainter>(window, offscreen_);
    window->installEventFilter(painter_.get());
    if (wasVisible) window->show();
    window->update();
}

void LayeredWindow::UnloadPNGForm() {
    painter_.reset();
    offscreen_ = QImage();
}
