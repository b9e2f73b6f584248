// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    QApplication app(argc, argv);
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
    Services services;
    services.sound = &sound;
    services.web = &web;
    services.boxes = &boxes;
    services.folders = &folders;
    services.endProgram = endNow;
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
