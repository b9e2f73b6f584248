// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowframe.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cmath>

namespace {
int toLogical(int pixels, qreal ratio) { return int(std::lround(pixels / ratio)); }
}  // namespace

QSize systemFrameSize(const QWidget* window) {
    const QSize qtFrame = window->frameGeometry().size();
    if (!window->testAttribute(Qt::WA_WState_Created)) return qtFrame;
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer{}, client{};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client)) return qtFrame;
    const qreal ratio = window->devicePixelRatioF();
    const QSize system(toLogical(outer.right - outer.left, ratio),
                       toLogical(outer.bottom - outer.top, ratio));
    // A window on show has the size the system gave it (which may be less than asked,
    // the system keeping windows within the screen); a hidden one takes the size asked
    // for only when shown: its frame as the system has it, round that size.
    if (window->isVisible()) return system;
    return window->size() + system -
           QSize(toLogical(client.right - client.left, ratio),
                 toLogical(client.bottom - client.top, ratio));
}

QSize largestWindowSize(const QWidget* window) {
    const qreal ratio = window->devicePixelRatioF();
    return QSize(toLogical(GetSystemMetrics(SM_CXMAXTRACK), ratio),
                 toLogical(GetSystemMetrics(SM_CYMAXTRACK), ratio));
}
#else
QSize systemFrameSize(const QWidget* window) { return window->frameGeometry().size(); }

QSize largestWindowSize(const QWidget*) { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
#endif
