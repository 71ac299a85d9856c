#pragma once

#include <QString>

// The one place that knows where the program keeps its files. Every call
// recomputes its path from the platform's standard locations; nothing is
// cached and nothing is created here.
class DataPaths
{
public:
    // first + "/" + second; either part alone when the other is empty. No
    // separator is removed, so "a/" and "b" give "a//b".
    static QString Join(const QString& first, const QString& second);

    // Join(data folder, sub). The data folder is the per-user application data
    // location with the program's folder "Velmora", the same before and after
    // the application object names itself.
    static QString DataRoot(const QString& sub = QString());

    // The log file "revidovuz_log.txt" in the data folder.
    static QString LogFile();
};
