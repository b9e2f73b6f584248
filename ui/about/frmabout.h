// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The information window: title, release, description and credits that scroll without end.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "platform/services.h"
#include "ui/common/twipscontrols.h"

class QTimer;

class frmAbout : public QWidget {
public:
    // Hides the main window and shows a freshly loaded information window with its
    // texts; closing it brings the main window back. The window deletes itself.
    static frmAbout* open(QWidget* mainWindow, const Services& services);

    // One tick of the credits.
    void Timer1_Timer();
    bool timerActive() const;
    // The ticks the credits have stood still in their highest place.
    qint16 ContatoreTitoli() const { return stillTicks_; }

    // Added to the rights line of each window.
    static constexpr const char* kRightsSuffix = " 2024-2026";

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmAbout(QWidget* mainWindow, const Services& services);
    void Form_Load();
    void closeWindow();
    void centreOnScreen();
    void startTicks();
    void ticksElapsed();

    // The controls, each with its name as object name.
    PictureImage* imgTitle = nullptr;
    CaptionLabel* lblTitle = nullptr;
    CaptionLabel* lblVersion = nullptr;
    PictureBox* Frame1 = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    CaptionLabel* lblDescription = nullptr;
    CaptionLabel* lblCopyright = nullptr;
    PictureImage* Image1 = nullptr;
    CaptionLabel* lblHomePageCap = nullptr;
    CaptionLabel* lblHomePage = nullptr;

    QTimer* Timer1 = nullptr;
    qint16 stillTicks_ = 0;
    QElapsedTimer ticksClock_;  // from the load
    qint64 lastTickDue_ = 0;    // when the last tick the timer stands for is due, on that clock
    int ticksDue_ = 0;
    QPointer<QWidget> mainWindow_;
    Services services_;
    ClickTracker click_;
};
