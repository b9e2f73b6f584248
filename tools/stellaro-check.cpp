// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// stellaro-check: lists the problems of question set files, one "file:line: message" a line.
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "gui/fonts.h"
#include "tools/questioncheck.h"

namespace {
const char* kUsage =
    "Uso: stellaro-check [--] FILE...\n"
    "     stellaro-check --help\n"
    "Controlla i set di domande di Stellaro (per esempio Files/D1.dat ... Files/D4.dat):\n"
    "righe mancanti, soluzioni diverse da 1, 2 o 3, byte che non sono testo Windows-1252,\n"
    "righe che non finiscono con CR LF, testi troppo lunghi per il loro spazio nella\n"
    "finestra del gioco, domande ripetute fra i file dati.\n"
    "Stampa un problema per riga (file:riga: messaggio); esce con 1 se ne trova, 0 se no.\n";
}  // namespace

int main(int argc, char** argv) {
    // Measuring text needs fonts, not a screen; Qt's own notes about the missing
    // screen session would only get in the way of the list. On Windows the system's own
    // platform opens no window either and has the fonts the game uses; the offscreen
    // one would have none there.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Options come first and alone: -h or --help by itself asks for the usage; "--" ends
    // the options, for a file whose name starts with "-". Anything else that looks like
    // an option is an error, so no mistyped command passes for a check.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        out << kUsage;
        return 0;
    }
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.startsWith('-')) {
            err << "stellaro-check: opzione sconosciuta o fuori posto: " << arg << "\n" << kUsage;
            return 2;
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) {
        err << kUsage;
        return 2;
    }

    installFontSubstitutes();
    const QFont font{QString::fromLatin1(questioncheck::kFontFamily)};
    const QString family = QFontInfo(font).family();
    if (family.compare(QFont::substitute(font.family()), Qt::CaseInsensitive) != 0)
        err << "stellaro-check: attenzione, il carattere " << QFont::substitute(font.family())
            << " manca: misuro i testi con " << family << " e le misure possono sbagliare\n";

    const QList<questioncheck::Problem> problems = questioncheck::checkFiles(files);
    for (const questioncheck::Problem& p : problems) out << p.text() << '\n';
    out.flush();
    if (problems.isEmpty()) {
        err << "Nessun problema in " << files.size() << " file.\n";
        return 0;
    }
    err << problems.size() << (problems.size() == 1 ? " problema.\n" : " problemi.\n");
    return 1;
}
