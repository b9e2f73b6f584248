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
    // The frame as the system has it, round the size Qt gives the window now (which may
    // be one asked for and not yet carried out by the system).
    const qreal ratio = window->devicePixelRatioF();
    return window->size() +
           QSize(toLogical((outer.right - outer.left) - (client.right - client.left), ratio),
                 toLogical((outer.bottom - outer.top) - (client.bottom - client.top), ratio));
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
