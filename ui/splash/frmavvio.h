// The splash window shown during start-up: the picture Files/splash.png with its
// transparency, for about two seconds or until it is clicked.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/common/vbcontrols.h"

class LayeredWindow;
class QTimer;

class frmAvvio : public QWidget {
  public:
    // Builds the window and runs its load: the picture is applied and the timer
    // started before the window is first shown.
    frmAvvio();
    ~frmAvvio() override;

    void Timer1_Timer();
    void Form_Click();
    bool timerActive() const;
    LayeredWindow* FinestraPNG() const { return finestraPNG_.get(); }

    qint16 ContatoreSplash = 0;

    // A run-time error of the load, as the error message reports it.
    struct LoadError {
        QString description;
        int number = 0;
    };
    // Makes a step of the next loads fail: 2 creating the layered window, 3 applying
    // the picture; 0 for none.
    static void setFailingLoadStepForTesting(int step);
    // How the program ends when the player gives up after a load error (at once, by
    // default); the start-up and the tests put their own.
    static void setEndProgram(std::function<void()> endProgram);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Form_Load();
    // Shows the load's error message; false when the program is to end.
    bool reportLoadError(const LoadError& error);
    void closeSplash();

    QTimer* Timer1;
    std::unique_ptr<LayeredWindow> finestraPNG_;
    bool closed_ = false;
    ClickTracker click_;
};
