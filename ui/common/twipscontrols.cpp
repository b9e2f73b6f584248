// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/twipscontrols.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>

#include "gui/textlayout.h"
#include "ui/common/pictures.h"

namespace {
// The caption is taken by value, so only the copy has its CR characters turned into line feeds.
QString shownText(QString caption) { return caption.replace(QChar(13), QChar('\n')); }
}  // namespace

CaptionLabel::CaptionLabel(QWidget* parent) : TwipsControl<QLabel>(parent) {
    setWordWrap(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // With plain text, any markup in a caption is shown as written.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CaptionLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(shownText(caption));
    // simplified() folds the line breaks and runs of spaces into single spaces for the spoken
    // name.
    setAccessibleName(shownText(caption).simplified());
    if (autoSize_) fit();
    // A screen reader hears the new text as it appears.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void CaptionLabel::setKeepsDrawing(bool on) {
    keepsDrawing_ = on;
    // Dropping the kept drawing makes the next paint build it anew when keeping is on, and paint
    // directly when it is off.
    drawing_ = QPixmap();
    update();
}

// Size and pixel ratio are part of the key, so a resize or a move to a screen of another density
// redraws. Position is not part of the key, so moving the label reuses the drawing.
CaptionLabel::DrawingKey CaptionLabel::drawingKey() const {
    return {text(),
            font(),
            palette().color(foregroundRole()),
            static_cast<int>(alignment()),
            size(),
            devicePixelRatioF()};
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (keepsDrawing_) {
        const DrawingKey key = drawingKey();
        if (drawing_.isNull() || !(key == drawingKey_)) {
            // The pixmap has device pixels. For example, a 200 by 40 label at ratio 2 gets 400 by
            // 80 pixels, shown at its logical size.
            drawing_ = QPixmap(size() * key.ratio);
            drawing_.setDevicePixelRatio(key.ratio);
            drawing_.fill(Qt::transparent);
            QPainter p(&drawing_);
            p.setFont(font());
            drawText(p);
            drawingKey_ = key;
        }
        // Only the part to be painted is drawn: the painter clips to it.
        QPainter(this).drawPixmap(0, 0, drawing_);
        return;
    }
    // Without wrapping (autosized labels, see setAutoSize), QLabel paints the text itself.
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawText(p);
}

// The kept drawing and the direct paint both go through here, so they look the same.
void CaptionLabel::drawText(QPainter& p) const {
    if (!wordWrap()) {
        // As QLabel draws a plain text.
        style()->drawItemText(
            &p, contentsRect(),
            QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextForceLeftToRight,
            palette(), isEnabled(), text(), foregroundRole());
        return;
    }
    // QLabel keeps a word longer than the line whole and cuts it off at the edge.
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(QRectF(contentsRect()), text(), labelTextOption(alignment()));
}

int CaptionLabel::heightForWidth(int width) const {
    // The wrapped height is measured from the same font, text and alignment that drawText uses.
    if (!wordWrap()) return QLabel::heightForWidth(width);
    return labelTextSize(font(), width, text(), alignment()).height();
}

// The family, weight and underline are stored first, so a later setFontSize builds its font with
// them.
void CaptionLabel::setFont(const QString& family, float points, int weight, bool underline) {
    family_ = family;
    weight_ = weight;
    underline_ = underline;
    setFontSize(points);
}

void CaptionLabel::setFontSize(float points) {
    fontSize_ = points;
    QFont f(family_);
    // The size is set in pixels from pointsToPixels, not as a Qt point size.
    f.setPixelSize(pointsToPixels(points));
    f.setWeight(static_cast<QFont::Weight>(weight_));
    f.setUnderline(underline_);
    QLabel::setFont(f);
    if (autoSize_) fit();
}

void CaptionLabel::setForeColor(const QColor& color) {
    // Both foreground roles get the colour, so it holds whichever one the label paints with.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void CaptionLabel::setAutoSize(bool on, AutoSizeAnchor anchor) {
    autoSize_ = on;
    anchor_ = anchor;
    // An autosized caption is one line: wrapping off also sends its painting to QLabel.
    setWordWrap(!on);
    if (on) fit();
}

void CaptionLabel::fit() {
    const QFontMetrics fm(font());
    const float w = pixelsToTwips(fm.horizontalAdvance(text()) + 2);
    const float h = pixelsToTwips(fm.height());
    // The width from before the fit gives the old centre. For example, Left 1000, Width 2000 and a
    // new w of 1200 give left = 1000 + 1000 - 600 = 1400, and the centre stays at 2000.
    const float left = anchor_ == AutoSizeAnchor::Centre ? Left() + Width() / 2 - w / 2 : Left();
    setTwips(left, Top(), w, h);
}

PictureImage::PictureImage(QWidget* parent, bool stretch)
    : TwipsControl<QLabel>(parent), stretch_(stretch) {
    setAttribute(Qt::WA_TranslucentBackground);
    setScaledContents(stretch);
}

QPixmap PictureImage::Picture() const {
    // A name kept for on-demand loading is decoded anew at each call and is not cached.
    return onDemand_.isEmpty() ? picture_ : loadPicture(onDemand_);
}

void PictureImage::setPictureOnDemand(const QString& name) {
    // setPicture clears the name, so the name is stored after it.
    setPicture(QPixmap());
    onDemand_ = name;
}

void PictureImage::setPicture(const QPixmap& picture) {
    onDemand_.clear();
    picture_ = picture;
    setPixmap(picture);
    // At natural size the box takes the picture's logical size. A 2x pixmap 200 pixels wide gives
    // 100 pixels times kTwipsPerPixel.
    if (!stretch_ && !picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        setTwips(Left(), Top(), static_cast<float>(size.width()) * kTwipsPerPixel,
                 static_cast<float>(size.height()) * kTwipsPerPixel);
    }
}

RoundedShape::RoundedShape(QWidget* parent, QColor fill, QColor border, int borderWidth, int radius)
    : TwipsControl<QWidget>(parent),
      fill_(fill),
      border_(border),
      borderWidth_(borderWidth),
      radius_(radius) {
    // A shape is only drawn: the pointer over it is over whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the pen keeps the whole border inside the widget; a 2 pixel border is
    // inset by 1 on each side.
    const qreal half = borderWidth_ / 2.0;
    p.setPen(QPen(border_, borderWidth_));
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius_, radius_);
}

PictureBox::PictureBox(QWidget* parent, QColor back) : TwipsControl<QWidget>(parent), back_(back) {
    // Every paint covers the whole box: Qt need not draw what lies beneath it, and
    // can move the box by copying its pixels (the about window's scrolling credits).
    setAttribute(Qt::WA_OpaquePaintEvent, back_.alpha() == 255);
}

QPixmap PictureBox::Picture() const {
    // A picture the box has taken comes first. Otherwise the holder's picture is returned without
    // being kept.
    if (!picture_.isNull() || !holder_) return picture_;
    return holder_->Picture();
}

void PictureBox::setPicture(const PictureImage* holder, const QPixmap& picture) {
    holder_ = holder;
    // A box that is hidden keeps nothing; showEvent takes the picture when the box appears.
    if (!holder_ || !isVisible())
        picture_ = QPixmap();
    else
        picture_ = picture.isNull() ? holder_->Picture() : picture;
    update();
}

void PictureBox::showEvent(QShowEvent* event) {
    TwipsControl<QWidget>::showEvent(event);
    // The box takes the holder's picture only when it has none.
    if (holder_ && picture_.isNull()) picture_ = holder_->Picture();
}

void PictureBox::hideEvent(QHideEvent* event) {
    TwipsControl<QWidget>::hideEvent(event);
    // Letting go on hide frees an on-demand picture's decoded pixels while the box is hidden.
    picture_ = QPixmap();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    // The picture is drawn unscaled from the corner; whatever lies past the box is clipped.
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}
