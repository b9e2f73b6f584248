// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

namespace fixtures {

ProgramFolder::ProgramFolder() { QDir(dir.path()).mkpath("Files"); }

QString ProgramFolder::file(const QString& name) const { return dir.path() + "/Files/" + name; }

void ProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolder::copyShipped(const QStringList& names) const {
    for (const QString& n : names) QFile::copy(sourceDir() + "/Files/" + n, file(n));
}

QString sourceDir() { return QStringLiteral(STELLARO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(STELLARO_BINARY_DIR); }

}  // namespace fixtures
