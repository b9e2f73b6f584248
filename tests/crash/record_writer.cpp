// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two records in turn through writeRecordFile until it is killed, or SAVES times.
// Before save N it prints "begin N", after it "end N", so whoever kills it knows where it
// stopped.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "quiz/recordfile.h"

namespace {
void say(const char* what, long n) {
    char line[64];
    const int len = std::snprintf(line, sizeof line, "%s %ld\n", what, n);
    // Straight to the pipe, unbuffered: a kill must not swallow a line already said.
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(len)) != len) _exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: record_writer RECORD_FILE [SAVES]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long saves = argc == 3 ? std::atol(argv[2]) : -1;
    for (long n = 0; n != saves; ++n) {
        say("begin", n);
        // Even saves and odd saves differ in every line and in length.
        const bool ok =
            n % 2 == 0 ? writeRecordFile(path, QStringLiteral("Record: 700 Anna"),
                                         QStringLiteral("700"), 1)
                       : writeRecordFile(path, QString::fromUtf8("Record: 1000 Bartolomeo Zebedèo"),
                                         QStringLiteral("1000"), 4);
        if (!ok) {
            say("failed", n);
            return 1;
        }
        say("end", n);
    }
    return 0;
}
