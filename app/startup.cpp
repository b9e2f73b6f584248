// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "gui/fonts.h"
#include "platform/messagebox.h"
#include "platform/services.h"
#include "platform/singleinstance.h"
#include "platform/sound.h"
#include "platform/webopener.h"
#include "ui/common/pictures.h"
#include "ui/main/form1.h"
#include "ui/splash/frmavvio.h"
#include "version.h"

bool runStartup(const StartupSteps& steps) {
    if (steps.otherInstanceRunning()) {
        steps.warnAlreadyRunning();
        return false;
    }
    steps.setPointer(true);
    steps.showSplash();
    steps.loadMainWindow();
    // Events first, then the flag: at least one pass always happens.
    do {
        steps.waitForEvents();
    } while (!steps.splashClosed() && steps.splashRunning());
    steps.unloadSplash();
    steps.showMainWindow();
    steps.setPointer(false);
    return true;
}

namespace {
SingleInstance* theInstance = nullptr;

// Where no display can be opened, Qt ends the program while the application object is
// made, with an abort, a core dump and advice to reinstall it. Its messages are held
// back while that object is made: if it gives up, one plain line says what was looked
// at and the program ends with status 1; once the object exists they go out as usual.
class DisplayMessages {
public:
    DisplayMessages() { previous_ = qInstallMessageHandler(hold); }
    // The application object exists: the held messages go out.
    void release() {
        qInstallMessageHandler(previous_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Held& m : held_)
            previous_(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()),
                      m.text);
        held_.clear();
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "stellaro: nessun display trovato (%s, %s, %s, %s)\n",
                         variable("DISPLAY").constData(), variable("WAYLAND_DISPLAY").constData(),
                         variable("QT_QPA_PLATFORM").constData(),
                         variable("XDG_SESSION_TYPE").constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back({type, context.category, text});
    }

    static QByteArray variable(const char* name) {
        return name + (qEnvironmentVariableIsSet(name) ? "=" + qgetenv(name) : " non impostata");
    }

    inline static QtMessageHandler previous_ = nullptr;
    inline static std::mutex mutex_;
    inline static std::vector<Held> held_;
};

[[noreturn]] void endNow() {
    // Ends at once: no window is asked to close. The lock goes with us.
    if (theInstance) theInstance->release();
    std::_Exit(0);
}
}  // namespace

int runProgram(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures come and go: the splash's, the explanation panel's while it shows. Blocks of
    // their size go back to the system when freed; left to itself, the C library raises
    // this threshold after the first such block is freed and keeps the later ones in its
    // heaps, in the memory the program holds.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    DisplayMessages displayMessages;
    QApplication app(argc, argv);
    displayMessages.release();
    QApplication::setApplicationName("stellaro");
    QApplication::setApplicationVersion(QString::fromLatin1(appversion::text));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);
    installFontSubstitutes();

    SingleInstance instance;
    theInstance = &instance;
    SystemSoundPlayer sound;
    DesktopWebOpener web;
    SystemMessageBoxes boxes;
    const ProgramFolders folders;
    const Services services(sound, web, boxes, folders, endNow);
    frmAvvio* splash = nullptr;
    std::unique_ptr<Form1> form;

    StartupSteps steps;
    steps.otherInstanceRunning = [&] { return instance.otherInstanceRunning(); };
    steps.warnAlreadyRunning = [&] {
        QApplication::setWindowIcon(applicationIcon());
        boxes.show("Il programma è già in esecuzione!", msgbox::Exclamation, "Attenzione");
    };
    steps.setPointer = [](bool hourglass) {
        if (hourglass)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    steps.showSplash = [&] {
        try {
            splash = new frmAvvio(services);  // its load may offer to end the program
            splash->showAtOnce();
            // The icon of the program's other windows: its pictures are decoded once
            // the splash is on its way, not before.
            QApplication::setWindowIcon(applicationIcon());
        } catch (...) {
            splash = nullptr;  // no splash: the start-up goes on without it
        }
    };
    steps.splashClosed = [&] { return splash && splash->SplashChiuso(); };
    steps.splashRunning = [&] { return splash && splash->timerActive(); };
    steps.loadMainWindow = [&] {
        form = std::make_unique<Form1>(services);
        form->Form_Load();
    };
    steps.waitForEvents = [&] {
        if (splash && splash->timerActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        else
            QCoreApplication::processEvents();
    };
    steps.unloadSplash = [&] {
        delete splash;
        splash = nullptr;
    };
    steps.showMainWindow = [&] { form->show(); };

    if (!runStartup(steps)) return 0;
    const int result = QApplication::exec();
    theInstance = nullptr;
    return result;
}
