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

    frmAbout(QWidget* mainWindow, const Services& services);

    // One tick of the credits.
    void Timer1_Timer();
    bool timerActive() const;

    VbImage* imgTitle;
    VbLabel* lblTitle;
    VbLabel* lblVersion;
    VbPictureBox* Frame1;
    VbPictureBox* Picture1;
    VbPictureBox* Picture2;
    VbLabel* lblDescription;
    VbLabel* lblCopyright;
    VbImage* Image1;
    VbLabel* lblHomePageCap;
    VbLabel* lblHomePage;

    qint16 ContatoreTitoli = 0;

    // Added to the rights line at each opening.
    static constexpr const char* kRightsSuffix = " 2024-2026";

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void closeWindow();
    void centreOnScreen();
    void startTicks();
    void ticksElapsed();

    QTimer* Timer1;
    QElapsedTimer ticksClock_;  // from the load
    qint64 lastTickDue_ = 0;    // when the last tick the timer stands for is due, on that clock
    int ticksDue_ = 0;
    QPointer<QWidget> mainWindow_;
    Services services_;
    ClickTracker click_;
};
