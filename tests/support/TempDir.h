#pragma once

#include <string>

namespace velmoratest {

// A fresh folder under the system's temporary folder, removed with its
// content when the object ends.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a file or folder inside the temporary folder.
    std::string File(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace velmoratest
