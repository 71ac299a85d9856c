#pragma once

#include <QString>

class DeveloperCommandContext;

// "testwriter", "HashFileTest", "HashTest", "runthread", "testgzip",
// "testlog", "testfile", "teststring" and "pathtest": the stream copier, MD5
// texts, gzip files, the log hub, wide and narrow file names, a binary file
// with a serialised string, the data-folder accessors and the console's
// worker thread. False for a word of another family.
bool RunFileCommand(const QString& word, const DeveloperCommandContext& context);
