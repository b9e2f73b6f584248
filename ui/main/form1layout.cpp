// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: its outer size in twips, its least size, and the question
// area centred on the content column whatever the window's width.
#include <QHideEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "gui/form1geometry.h"
#include "platform/windowframe.h"
#include "ui/main/form1.h"
#include "ui/main/form1controls.h"

using namespace form1geometry;

float Form1::outerWidth() const {
    const int px = systemFrameSize(this).width();
    return px == setOuterWidthPx_ ? setOuterWidth_ : pixelsToTwips(px);
}

float Form1::outerHeight() const {
    const int px = systemFrameSize(this).height();
    return px == setOuterHeightPx_ ? setOuterHeight_ : pixelsToTwips(px);
}

void Form1::setOuterWidth(float twips) {
    const int frame = systemFrameSize(this).width() - width();
    const int px = static_cast<int>(std::ceil(twips / kTwipsPerPixel));
    const bool changed = outerWidth() != twips;
    setOuterWidth_ = twips;
    setOuterWidthPx_ = px;
    // A change within the same pixel still counts as a new size.
    if (px - frame != width())
        resize(px - frame, height());
    else if (changed)
        Form_Resize();
}

void Form1::setOuterHeight(float twips) {
    const int frame = systemFrameSize(this).height() - height();
    const int px = static_cast<int>(std::ceil(twips / kTwipsPerPixel));
    const bool changed = outerHeight() != twips;
    setOuterHeight_ = twips;
    setOuterHeightPx_ = px;
    if (px - frame != height())
        resize(width(), px - frame);
    else if (changed)
        Form_Resize();
}

// Never smaller than its least size, unless the system keeps windows smaller (a screen
// smaller than the window, on Windows): asking for more would never end.
QSizeF Form1::leastOuterSize() const {
    const QSize largest = largestWindowSize(this);
    return QSizeF(std::min(kMinOuterWidth, pixelsToTwips(largest.width())),
                  std::min(kMinOuterHeight, pixelsToTwips(largest.height())));
}

QSize Form1::frameSize() const { return systemFrameSize(this) - size(); }

// A window manager that draws frames puts one round the window only once the window is
// on screen, after the first layout ran without it. The opening size then counts the
// frame, as it would have with the frame there from the start: the design client area
// with its frame, raised to the minimum outer size.
bool Form1::event(QEvent* event) {
    if (opening_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::UpdateRequest:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                if (isVisible() && frameSize() != frameAtLayout_) openWithFrame();
                if (event->type() == QEvent::Paint) opening_ = false;
                break;
            default:
                break;
        }
    }
    return QMainWindow::event(event);
}

void Form1::openWithFrame() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QSize frame = frameSize();
    frameAtLayout_ = frame;
    const QSizeF least = leastOuterSize();
    setOuterWidth(
        std::max(pixelsToTwips(designClient_.width() + frame.width()), float(least.width())));
    setOuterHeight(
        std::max(pixelsToTwips(designClient_.height() + frame.height()), float(least.height())));
}

// Hidden while the information window is open, the window comes back where it was. A
// window manager places a window anew each time it is shown, unless the window says
// where it goes; a hide by the window manager (minimizing) is left to it.
void Form1::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && windowHandle())
        windowHandle()->setFramePosition(frameGeometry().topLeft());
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    frameAtLayout_ = frameSize();
    // A minimized or maximized window may refuse a new size; the content is laid out all the same.
    const bool sizable =
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSizeF least = leastOuterSize();
    if (sizable && outerWidth() < least.width()) setOuterWidth(float(least.width()));
    if (sizable && outerHeight() < least.height()) setOuterHeight(float(least.height()));
    const float w2 = ui_->Image2->Width();
    const float w1 = ui_->Image1->Width();
    ui_->Image2->setLeft((outerWidth() - w2 + w1) / 2);
    ui_->lblTitolo->setLeft(ui_->Image2->Left());
    ui_->lblTitolo->setWidth(ui_->Image2->Width());
    ui_->Shape1->setLeft(ui_->Image2->Left());
    ui_->Shape1->setWidth(ui_->Image2->Width());
    ui_->Shape2->setLeft(ui_->Image2->Left());
    ui_->Shape2->setWidth(ui_->Image2->Width());
    ui_->Picture1->setLeft(ui_->Image2->Left());
    ui_->lblDomanda->setLeft(ui_->Image2->Left() + kQuestionInset);
    ui_->lblDomanda->setWidth(ui_->Image2->Width() - 2 * kQuestionInset);
    for (int i = 0; i < kAnswers; ++i) {
        const float column = ui_->Image2->Width();
        const float button = ui_->Pulsante1[i]->Width();
        const float left = ui_->Image2->Left();
        ui_->Pulsante1[i]->setLeft(std::floor((column - button) / 2) + left +
                                   static_cast<float>(i) * kAnswerRowStep);
        ui_->Label1[i]->setLeft(ui_->Pulsante1[i]->Left() + kAnswerTextOffset);
    }
}
