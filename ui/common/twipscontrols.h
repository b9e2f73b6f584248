// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The small set of controls the windows are built from: labels, images, rounded
// shapes and picture boxes, each placed in twips, with a tag text, a click and a
// pointer-move callback. Every control takes the pointer moves over its own box,
// so a move over a control never reaches the window behind it.
#pragma once

#include <QColor>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "gui/twips.h"

// A click as the windows count one: the left button pressed and then released over
// the same control.
class ClickTracker {
public:
    void press(const QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }
    // Whether this release ends a click inside area.
    bool release(const QMouseEvent* e, const QRect& area) {
        const bool click =
            pressed_ && e->button() == Qt::LeftButton && area.contains(e->position().toPoint());
        pressed_ = false;
        return click;
    }

private:
    bool pressed_ = false;
};

// Geometry in twips, click and pointer-move callbacks, tag text.
template <class Base>
class TwipsControl : public Base {
public:
    explicit TwipsControl(QWidget* parent) : Base(parent) { Base::setMouseTracking(true); }

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void setLeft(float v) {
        left_ = v;
        place();
    }
    void setTop(float v) {
        top_ = v;
        place();
    }
    void setWidth(float v) {
        width_ = v;
        place();
    }
    void setTwips(float left, float top, float width, float height) {
        left_ = left, top_ = top, width_ = width, height_ = height;
        place();
    }

    QString Tag;
    std::function<void()> onClick;
    std::function<void()> onMouseMove;

protected:
    void place() {
        // Edges are rounded, not sizes, so neighbours stay neighbours.
        const int x = twipsToPixels(left_), y = twipsToPixels(top_);
        Base::setGeometry(x, y, twipsToPixels(left_ + width_) - x,
                          twipsToPixels(top_ + height_) - y);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (onMouseMove) onMouseMove();
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        click_.press(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (click_.release(e, Base::rect()) && onClick) onClick();
    }
    // The second press of a double click starts no click: a double click is one click.
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }

private:
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    ClickTracker click_;
};

// A windowless-looking text label: transparent, word-wrapped in its box, CR breaks lines.
class CaptionLabel : public TwipsControl<QLabel> {
public:
    explicit CaptionLabel(QWidget* parent);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    float FontSize() const { return fontSize_; }
    void setFont(const QString& family, float points, int weight = 400, bool underline = false);
    void setFontSize(float points);
    void setForeColor(const QColor& color);
    // Autosize fits the box to the one-line caption, keeping its left edge, or its
    // centre for a title that stays centred over a column.
    enum class AutoSizeAnchor { Left, Centre };
    void setAutoSize(bool on, AutoSizeAnchor anchor = AutoSizeAnchor::Left);
    int heightForWidth(int width) const override;
    // Keeps the label's drawing as a picture and paints from it, for a label that moves
    // on: text is laid out once, not at every step.
    void setKeepsDrawing(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();
    void drawText(QPainter& p) const;
    // What the kept drawing shows: when any of it changes, the label is drawn anew.
    struct DrawingKey {
        QString text;
        QFont font;
        QColor color;
        int alignment = 0;
        QSize size;
        qreal ratio = 0;
        bool operator==(const DrawingKey& o) const {
            return text == o.text && font == o.font && color == o.color &&
                   alignment == o.alignment && size == o.size && ratio == o.ratio;
        }
    };
    DrawingKey drawingKey() const;
    bool keepsDrawing_ = false;
    QPixmap drawing_;
    DrawingKey drawingKey_;
    QString caption_;
    QString family_;
    float fontSize_ = 8.25f;
    int weight_ = 400;
    bool underline_ = false;
    bool autoSize_ = false;
    AutoSizeAnchor anchor_ = AutoSizeAnchor::Left;
};

// An image: natural size takes the picture's size, stretched scales it to the box.
class PictureImage : public TwipsControl<QLabel> {
public:
    explicit PictureImage(QWidget* parent, bool stretch = false);
    QPixmap Picture() const;
    void setPicture(const QPixmap& picture);
    // For a hidden holder of a picture that other controls show now and then: it keeps
    // only the name of the compiled-in picture, and Picture() decodes it at every call,
    // so the picture is decoded only while a control shows it.
    void setPictureOnDemand(const QString& name);

private:
    QPixmap picture_;
    QString onDemand_;
    bool stretch_;
};

// A rounded rectangle with a fill and a border (border width in pixels).
class RoundedShape : public TwipsControl<QWidget> {
public:
    RoundedShape(QWidget* parent, QColor fill, QColor border, int borderWidth, int radius);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_, border_;
    int borderWidth_, radius_;
};

// A child window that shows a picture from its top-left corner and holds controls.
class PictureBox : public TwipsControl<QWidget> {
public:
    explicit PictureBox(QWidget* parent, QColor back = Qt::white);
    // The picture it shows, or would show once it is on screen.
    QPixmap Picture() const;
    // Shows the picture of a holder: it is taken from the holder whenever the box comes
    // on screen, and let go while the box is not on screen. `picture` is the holder's
    // picture when the caller has it at hand already.
    void setPicture(const PictureImage* holder, const QPixmap& picture = QPixmap());

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const PictureImage* holder_ = nullptr;
    QPixmap picture_;
    QColor back_;
};
