#pragma once

#include <string>

namespace ddm {

enum class FileCheck
{
    Opened,       // the file opens and starts with "DDMF"
    CannotOpen,
    BadSignature,
};

// Opens a depth-distortion map file and checks its signature.
FileCheck CheckFile(const std::string& path);

// folder + "/" + identifier + ".ddm" when identifier + ".ddm" is one plain
// file name; otherwise false, logged. Identifiers come from devices of
// remote stations and from recording headers.
bool MapFilePath(const std::string& folder, const std::string& identifier, std::string& path);

} // namespace ddm
