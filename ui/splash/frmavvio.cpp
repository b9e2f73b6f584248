// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/splash/frmavvio.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/messagebox.h"
#include "ui/layered/layeredwindow.h"

namespace {
constexpr int kWidth = 522, kHeight = 574;
constexpr int kTickMs = 20;

const frmAvvio::LoadError kOutOfMemory{"Memoria esaurita", 7};
const frmAvvio::LoadError kNoObject{"Variabile oggetto o variabile del blocco With non impostata",
                                    91};
const frmAvvio::LoadError kOverflow{"Overflow", 6};
}  // namespace

frmAvvio::frmAvvio(const Services& services) : frmAvvio(services, LoadFault::None) {}

frmAvvio::frmAvvio(const Services& services, LoadFault fault)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      services_(services),
      fault_(fault) {
    setWindowTitle("TemplateShape");
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x02, 0x5C, 0xCA));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(kWidth, kHeight);
    // In the middle of the whole screen, not of the part that panels leave free.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry())
                 .topLeft());

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmAvvio::ticksElapsed);

    Form_Load();
    // The timer runs from the load on, whatever the load achieved, so the splash
    // always closes by itself.
    startTicks(1);
}

frmAvvio::~frmAvvio() = default;

void frmAvvio::Form_Load() {
    // Each failing part is reported; going on after a failed creation makes the
    // painting fail as well, which is reported in turn.
    std::optional<LoadError> error;
    if (fault_ == LoadFault::CreatingTheLayeredWindow) {
        error = kOutOfMemory;
    } else {
        try {
            pngWindow_ = std::make_unique<LayeredWindow>();
        } catch (const std::bad_alloc&) {
            error = kOutOfMemory;
        }
    }
    if (error && !reportLoadError(*error)) return;

    if (!pngWindow_)
        error = kNoObject;
    else if (fault_ == LoadFault::ApplyingThePicture)
        error = kOverflow;
    else
        error.reset();
    if (error) {
        reportLoadError(*error);
        return;
    }
    // "Files" as the folder is spelt on disk: file names are case-sensitive on some systems.
    pngWindow_->MakeTrans(services_.folders.dataFile("splash.png"), this);
}

bool frmAvvio::reportLoadError(const LoadError& error) {
    const QString cr2 = QString(2, QChar(13));
    const QString text = error.description + " (" + QString::number(error.number) + ")." + cr2 +
                         "Se il problema persiste contattare il programmatore." + cr2 +
                         "Si desidera proseguire ugualmente l'esecuzione del programma?";
    const QString title = "Errore sul modulo \"frmAvvio - Form_Load\"";
    if (services_.boxes.show(text, msgbox::Exclamation | msgbox::YesNo, title) != msgbox::No)
        return true;
    services_.endProgram();
    return false;
}

void frmAvvio::showAtOnce() {
    constexpr int kLongestWaitMs = 250;
    show();
    QWindow* window = windowHandle();
    if (!window || !isVisible()) return;
    // Wakes the wait up, and ends it, if the window system never shows the window.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(kLongestWaitMs);
    while (!window->isExposed() && giveUp.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    // The first painting, which the exposure asked for, on its way to the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmAvvio::Timer1_Timer() {
    ContatoreSplash = static_cast<qint16>(ContatoreSplash + 10);
    if (ContatoreSplash > 1000) closeSplash();
}

// The display time is counted in ticks of 20 ms, but the program need not wake up for
// each: the timer runs once for the first tick, which comes when the start-up's wait
// first handles events, and once more for all the ticks left, which then pass at once.
// The splash closes when it would have on the last of them.
void frmAvvio::startTicks(int ticks) {
    ticksDue_ = ticks;
    Timer1->start(ticks * kTickMs);
}

void frmAvvio::ticksElapsed() {
    for (int i = 0; i < ticksDue_ && !closed_; ++i) Timer1_Timer();
    if (closed_) return;
    // Ticks until the counter passes 1000.
    startTicks(std::max(1, (1000 - ContatoreSplash) / 10 + 1));
}

void frmAvvio::Form_Click() { closeSplash(); }

bool frmAvvio::timerActive() const { return Timer1->isActive(); }

void frmAvvio::closeSplash() {
    // A click can still arrive after the splash has closed; it changes nothing.
    if (closed_) return;
    closed_ = true;
    Timer1->stop();
    hide();
    if (pngWindow_) pngWindow_->UnloadPNGForm();
    pngWindow_.reset();
    Q_EMIT closed();
}

void frmAvvio::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
    event->accept();
}

void frmAvvio::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (click_.release(event, rect())) Form_Click();
}
