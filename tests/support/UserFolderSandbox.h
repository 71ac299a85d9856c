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

// The temporary folder the first test program of this run started with,
// before a sandbox moved it below its own folder: one place on the same
// file system as every test's temporary folders, for what the run's test
// processes share. The temporary folder in use where none was recorded.
std::string OuterTempPath();

// True once PointUserFoldersAt ran in this process (or in the test program
// that started it) and its folder is still there: a sandbox variable left
// in a developer's shell by an earlier run does not count.
bool UserFoldersSandboxed();

// The test mains' sandbox: a fresh folder for the whole test program, made
// before Qt starts, unless a suite made its own earlier (a namespace-scope
// SandboxHome); the folder goes with the object. Not ready when no folder
// could be made (a full or missing temporary folder): the main then stops
// with a message instead of running with an empty HOME, which Qt reads as
// the file system's root or the account's real home.
class ProgramSandbox
{
public:
    ProgramSandbox();
    bool Ready() const { return m_ready; }

private:
    std::unique_ptr<TempDir> m_dir;
    bool m_ready = false;
};

} // namespace velmoratest
