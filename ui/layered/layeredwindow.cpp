// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layered/layeredwindow.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QVector>
#include <QWidget>

#include "platform/messagebox.h"
#include "ui/common/pictures.h"

namespace {

// Paints the window from the image in place of its own painting.
class ImagePainter : public QObject {
public:
    ImagePainter(QWidget* window, const QImage& image) : window_(window), image_(image) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::Paint) return false;
        QPainter p(window_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(window_->rect(), Qt::transparent);
        p.drawImage(0, 0, image_);
        return true;
    }

private:
    QWidget* window_;
    const QImage& image_;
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

LayeredWindow::LayeredWindow(MessageBoxes* boxes) {
    // PNG is read by Qt itself, unless Qt was built without it; then no picture of the
    // program could be shown. (Asking Qt for its list of formats at run time would load
    // every picture plugin just to answer.)
    constexpr bool pngReadable = QT_CONFIG(imageformat_png);
    if (boxes && !pngReadable)
        boxes->show("Errore durante il caricamento GDI+!", msgbox::Critical, "Errore GDI Plus");
}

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
