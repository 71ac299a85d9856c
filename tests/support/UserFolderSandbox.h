#pragma once

#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace velmoratest {

// Points HOME, the XDG data, config, cache and runtime folders and the
// temporary folder below `root`, so nothing a test runs (QStandardPaths,
// the documents folder, a child process) reaches the user's own folders.
// QStandardPaths::setTestModeEnabled is not enough: it leaves the documents
// and temporary locations where they are.
void PointUserFoldersAt(const std::string& root);

// True once PointUserFoldersAt ran in this process (or in the test program
// that started it).
bool UserFoldersSandboxed();

// The test mains' sandbox: a fresh folder for the whole test program, made
// before Qt starts, unless a suite made its own earlier (a namespace-scope
// SandboxHome); the folder goes with the object.
class ProgramSandbox
{
public:
    ProgramSandbox();

private:
    std::unique_ptr<TempDir> m_dir;
};

} // namespace velmoratest
