#include "ui/splash/frmavvio.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "quiz/gameglobals.h"
#include "ui/layered/layeredwindow.h"

namespace {
constexpr int kWidth = 522, kHeight = 574;
constexpr int kTickMs = 20;

int& failingLoadStep() {
    static int step = 0;
    return step;
}

[[noreturn]] void endAtOnce() { std::_Exit(0); }

std::function<void()>& endProgramFunction() {
    static std::function<void()> f = endAtOnce;
    return f;
}

const frmAvvio::LoadError kOutOfMemory{"Memoria esaurita", 7};
const frmAvvio::LoadError kNoObject{"Variabile oggetto o variabile del blocco With non impostata",
                                    91};
const frmAvvio::LoadError kOverflow{"Overflow", 6};
}  // namespace

void frmAvvio::setFailingLoadStepForTesting(int step) { failingLoadStep() = step; }

void frmAvvio::setEndProgram(std::function<void()> f) {
    endProgramFunction() = f ? std::move(f) : endAtOnce;
}

frmAvvio::frmAvvio() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setWindowTitle("TemplateShape");
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x02, 0x5C, 0xCA));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 screen->availableGeometry())
                 .topLeft());

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmAvvio::Timer1_Timer);

    Form_Load();
    // The timer runs from the load on, whatever the load achieved, so the splash
    // always closes by itself.
    Timer1->start(kTickMs);
}

frmAvvio::~frmAvvio() = default;

void frmAvvio::Form_Load() {
    const int failing = failingLoadStep();

    // Each failing step is reported; going on after a failed creation makes the
    // painting step fail as well, which is reported in turn.
    std::optional<LoadError> error;
    if (failing == 2) {
        error = kOutOfMemory;
    } else {
        try {
            finestraPNG_ = std::make_unique<LayeredWindow>();
        } catch (const std::bad_alloc&) {
            error = kOutOfMemory;
        }
    }
    if (error && !reportLoadError(*error)) return;

    if (!finestraPNG_)
        error = kNoObject;
    else if (failing == 3)
        error = kOverflow;
    else
        error.reset();
    if (error) {
        reportLoadError(*error);
        return;
    }
    // "Files" as the folder is spelt on disk: file names are case-sensitive on some systems.
    finestraPNG_->MakeTrans(programFolder() + "/Files/splash.png", this);
}

bool frmAvvio::reportLoadError(const LoadError& error) {
    const QString cr2 = QString(2, QChar(13));
    const QString text = error.description + " (" + QString::number(error.number) + ")." + cr2 +
                         "Se il problema persiste contattare il programmatore." + cr2 +
                         "Si desidera proseguire ugualmente l'esecuzione del programma?";
    const QString title = "Errore sul modulo \"frmAvvio - Form_Load\"";
    if (msgbox::show(text, msgbox::Exclamation | msgbox::YesNo, title) != msgbox::No) return true;
    endProgramFunction()();
    return false;
}

void frmAvvio::Timer1_Timer() {
    ContatoreSplash = static_cast<qint16>(ContatoreSplash + 10);
    if (ContatoreSplash > 1000) closeSplash();
}

void frmAvvio::Form_Click() { closeSplash(); }

bool frmAvvio::timerActive() const { return Timer1->isActive(); }

void frmAvvio::closeSplash() {
    // A click can still arrive after the splash has closed; it changes nothing.
    if (closed_) return;
    closed_ = true;
    game::SplashChiuso = true;
    Timer1->stop();
    hide();
    if (finestraPNG_) finestraPNG_->UnloadPNGForm();
    finestraPNG_.reset();
}

void frmAvvio::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
    event->accept();
}

void frmAvvio::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (click_.release(event, rect())) Form_Click();
}
