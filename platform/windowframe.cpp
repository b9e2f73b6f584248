// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowframe.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cmath>

QSize systemFrameSize(const QWidget* window) {
    const QSize qtFrame = window->frameGeometry().size();
    if (!window->testAttribute(Qt::WA_WState_Created)) return qtFrame;
    RECT r{};
    if (!GetWindowRect(reinterpret_cast<HWND>(window->winId()), &r)) return qtFrame;
    // The system counts the screen's own pixels; Qt's sizes are device-independent.
    const qreal ratio = window->devicePixelRatioF();
    return QSize(int(std::lround((r.right - r.left) / ratio)),
                 int(std::lround((r.bottom - r.top) / ratio)));
}
#else
QSize systemFrameSize(const QWidget* window) { return window->frameGeometry().size(); }
#endif
