// The folder of the executable, under which the data lie in "Files".
#pragma once

#include <QString>

QString programFolder();
// Tests point the program at a folder of their own.
void setProgramFolderForTesting(const QString& folder);
