// Where the program's data lie: the folder that holds "Files".
#pragma once

#include <QString>

// The executable's folder for a portable copy (the build tree, an unpacked folder);
// <prefix>/share/stellaro for an installed one.
QString programFolder();
QString findProgramFolder(const QString& executableFolder);
// Tests point the program at a folder of their own.
void setProgramFolderForTesting(const QString& folder);

// The record file: in Files beside the other data while that folder can be written;
// otherwise (an installed copy) in the user's data folder, with the same bytes.
QString recordFile();
QString chooseRecordFile(const QString& programFolder, bool filesWritable, const QString& userDataFolder);
