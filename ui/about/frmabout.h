// SPDX-License-Identifier: GPL-3.0-or-later
// The information window: title, release, description and credits that scroll without end.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "platform/services.h"
#include "ui/common/vbcontrols.h"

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
    qint16 ContatoreTitoli() const { return contatoreTitoli_; }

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
    VbImage* imgTitle = nullptr;
    VbLabel* lblTitle = nullptr;
    VbLabel* lblVersion = nullptr;
    VbPictureBox* Frame1 = nullptr;
    VbPictureBox* Picture1 = nullptr;
    VbPictureBox* Picture2 = nullptr;
    VbLabel* lblDescription = nullptr;
    VbLabel* lblCopyright = nullptr;
    VbImage* Image1 = nullptr;
    VbLabel* lblHomePageCap = nullptr;
    VbLabel* lblHomePage = nullptr;

    QTimer* Timer1 = nullptr;
    qint16 contatoreTitoli_ = 0;
    QElapsedTimer ticksClock_;  // from the load
    qint64 lastTickDue_ = 0;    // when the last tick the timer stands for is due, on that clock
    int ticksDue_ = 0;
    QPointer<QWidget> mainWindow_;
    Services services_;
    ClickTracker click_;
};
