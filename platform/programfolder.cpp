#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    return findProgramFolder(QCoreApplication::applicationDirPath());
}

QString findProgramFolder(const QString& exeDir) {
    if (QFileInfo(exeDir + "/Files").isDir()) return exeDir;
    const QString installed = QDir::cleanPath(exeDir + "/../share/stellaro");
    if (QFileInfo(installed + "/Files").isDir()) return installed;
    return exeDir;
}

void setProgramFolderForTesting(const QString& folder) { overrideFolder() = folder; }

QString chooseRecordFile(const QString& programFolder, bool filesWritable, const QString& userDataFolder) {
    if (filesWritable || userDataFolder.isEmpty()) return programFolder + "/Files/Record.dat";
    return userDataFolder + "/Record.dat";
}

QString recordFile() {
    const QString folder = programFolder();
    const QFileInfo files(folder + "/Files");
    const bool writable = files.isDir() && files.isWritable();
    QString data;
    if (!writable) {
        data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!data.isEmpty()) QDir().mkpath(data);
    }
    return chooseRecordFile(folder, writable, data);
}
