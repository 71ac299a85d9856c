#pragma once

#include <QString>
#include <QtGlobal>

// Where the version checker keeps the files it downloads: a private folder
// (0700, a fresh unique name) in the program's temporary root, made on first
// use and shared by every checker of the process. Its names are fixed for
// the life of the process. The folder is removed at exit when it is empty; a
// verified installer the user was pointed to keeps it.
namespace UpdateFiles {

// The private folder; empty when it cannot be made.
QString Folder();
// Folder + "/" + eight random letters + ".csv"; empty without a folder.
QString VersionListFile();
// Folder + "/setup.exe"; empty without a folder.
QString InstallerFile();

} // namespace UpdateFiles

// count random lower-case letters "a" to "z" from the system's random
// source.
QString RandomLetters(int count);

// Whole seconds since 1970-01-01 UTC.
qint64 CurrentUnixSeconds();
