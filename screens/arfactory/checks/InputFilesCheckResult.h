#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What an input files check found. Codes 1 and 2 are usable.
struct InputFilesCheckResult
{
    enum Code
    {
        kNotChecked = 0,
        kComplete = 1,     // a complete sequence and nothing else
        kExtraFiles = 2,   // complete, with further PNG names not used
        kNoImages = 3,     // empty input, or no name forms a sequence
        kArchiveFailed = 4, // the ZIP archive cannot be opened
        kMissingFile = 5,  // a frame is missing
    };

    // Per frame in number order: the position of its input in the file
    // list or in the archive's entry list, and its name as given (archive
    // entries with their folders).
    std::vector<size_t> indices;
    std::vector<std::string> files;
    int code = kNotChecked;
    std::string missingFile;             // code 5: base name of the first missing frame
    std::vector<std::string> extraFiles; // code 2: base names of the unused inputs

    bool IsUsable() const { return code == kComplete || code == kExtraFiles; }
};
