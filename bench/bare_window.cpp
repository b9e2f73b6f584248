// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the benchmark: a Qt Widgets program with one empty window of the
// game's size, built with the game's compiler flags.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(1034, 744);  // the main window's size on screen
    window.show();
    return QApplication::exec();
}
