// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the test programs.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace fixtures {
// A fresh program folder with an empty Files subfolder.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const;  // path of Files/<name>
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Copy shipped files (from the source tree's Files folder) into this one.
    void copyShipped(const QStringList& names) const;
};
QString sourceDir();
QString binaryDir();
}  // namespace fixtures
