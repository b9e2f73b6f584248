// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fatimage.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace fixtures {

namespace {
// Runs a tool to its end; false with what it said when it fails.
bool run(const QString& tool, const QStringList& args, QString& why) {
    const QString exe = QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin"});
    if (exe.isEmpty()) {
        why = tool + " is not installed";
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why = tool + " failed: " + QString::fromLocal8Bit(p.readAll()).trimmed();
        return false;
    }
    return true;
}
}  // namespace

FatImage::FatImage() { QDir(dir_.path()).mkpath("mnt"); }

FatImage::~FatImage() { unmount(); }

bool FatImage::mount(Mode mode) {
    unmount();
    const QString image = dir_.filePath("stick.img");
    if (!made_) {
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024)) {
            why_ = "cannot make the image file";
            return false;
        }
        f.close();
        if (!run("mkfs.vfat", {image}, why_)) return false;
        made_ = true;
    }
    // fusefat opens an image for writing only when told it may ("rw+").
    if (!run("fusefat", {"-o", mode == Mode::ReadWrite ? "rw+" : "ro", image, root()}, why_))
        return false;
    mounted_ = true;
    return true;
}

void FatImage::unmount() {
    if (!mounted_) return;
    QString why;
    // The file system may still be busy for a moment after the last file is closed.
    const QString tool =
        QStandardPaths::findExecutable("fusermount").isEmpty() ? "fusermount3" : "fusermount";
    for (int i = 0; i < 50 && !run(tool, {"-u", root()}, why); ++i) QThread::msleep(100);
    mounted_ = false;
}

}  // namespace fixtures
