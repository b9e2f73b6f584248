// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A FAT file system, as most memory sticks carry, made in an image file and mounted with
// fusefat for the length of a test. FAT keeps no owners or permissions.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace fixtures {
class FatImage {
public:
    enum class Mode { ReadWrite, ReadOnly };
    FatImage();
    ~FatImage();
    FatImage(const FatImage&) = delete;
    FatImage& operator=(const FatImage&) = delete;

    // Mounts the image (made empty the first time); false with the reason in why().
    bool mount(Mode mode);
    void unmount();
    // The mounted file system's root.
    QString root() const { return dir_.filePath("mnt"); }
    QString why() const { return why_; }

private:
    QTemporaryDir dir_;
    bool made_ = false;
    bool mounted_ = false;
    QString why_;
};
}  // namespace fixtures

// Skips the test when no FAT image can be mounted here (no dosfstools or fusefat, no
// FUSE device, no right to use it); under CI, where the test command installs them, fails.
#define FAT_IMAGE_OR_SKIP(image, mode)                                               \
    do {                                                                             \
        if (!(image).mount(mode)) {                                                  \
            if (qEnvironmentVariableIsSet("CI")) QFAIL(qPrintable((image).why()));   \
            QSKIP(qPrintable("no FAT image can be mounted here: " + (image).why())); \
        }                                                                            \
    } while (false)
