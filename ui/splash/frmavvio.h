// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window shown during start-up: the picture Files/splash.png with its
// transparency, for about two seconds or until it is clicked.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/services.h"
#include "ui/common/twipscontrols.h"

class LayeredWindow;
class QTimer;

class frmAvvio : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load: the picture is applied and the timer
    // started before the window is first shown.
    explicit frmAvvio(const Services& services);
    ~frmAvvio() override;

    // Shows the splash and returns once the window system has it on screen, painted (or
    // after a quarter of a second at most), so that it is there while the main window
    // loads. A plain show() would reach the screen only when events are next handled.
    // Input waits for later.
    void showAtOnce();

    // One tick of the display time: the splash closes on the 101st.
    void Timer1_Timer();
    void Form_Click();
    bool timerActive() const;
    // Set once the splash has closed, after its display time or at a click.
    bool SplashChiuso() const { return closed_; }
    LayeredWindow* FinestraPNG() const { return pngWindow_.get(); }

    qint16 ContatoreSplash = 0;

    // A run-time error of the load, as the error message reports it.
    struct LoadError {
        QString description;
        int number = 0;
    };

Q_SIGNALS:
    // Sent once, when the splash closes.
    void closed();

protected:
    // A part of the load made to fail, for tests of its error reports.
    enum class LoadFault { None, CreatingTheLayeredWindow, ApplyingThePicture };
    frmAvvio(const Services& services, LoadFault fault);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    // Shows the load's error message; false when the program is to end.
    bool reportLoadError(const LoadError& error);
    void closeSplash();
    void startTicks(int ticks);
    void ticksElapsed();

    Services services_;
    LoadFault fault_;
    QTimer* Timer1 = nullptr;
    std::unique_ptr<LayeredWindow> pngWindow_;
    int ticksDue_ = 0;  // the ticks the running timer stands for
    bool closed_ = false;
    ClickTracker click_;
};
