// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the benchmark: a Qt Widgets program with one empty window of the
// game's size, built with the game's compiler flags; with the argument "menus", a main
// window with a menu bar that has the game's menus and items.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == "menus") {
        auto main = std::make_unique<QMainWindow>();
        main->setWindowTitle("Bare window with menus");
        main->setCentralWidget(new QWidget);
        QMenuBar* bar = main->menuBar();
        bar->addMenu("&File")->addAction("&Esci");
        bar->addMenu("&Collabora")->addAction("&Inviaci una domanda da inserire nel gioco...");
        bar->addMenu("&Donazione")
            ->addAction("&Fai una donazione per lo sviluppo del programma...");
        QMenu* help = bar->addMenu("&?");
        help->addAction("&Controlla se ci  sono aggiornamenti...");
        help->addSeparator();
        help->addAction("&Informazioni sul programma");
        window = std::move(main);
    } else {
        window = std::make_unique<QWidget>();
        window->setWindowTitle("Bare window");
    }
    window->resize(1034, 744);  // the main window's size on screen
    window->show();
    return QApplication::exec();
}
