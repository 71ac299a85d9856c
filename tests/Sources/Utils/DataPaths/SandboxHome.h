#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

#include <QString>

#include <string>

namespace velmoratest {

// Points HOME, the XDG data, config, cache and runtime folders and the
// temporary folder at a private temporary folder, so nothing that asks QStandardPaths
// touches the real home. It must exist before the first such call: make it a
// namespace-scope object.
class SandboxHome
{
public:
    SandboxHome() { PointUserFoldersAt(m_dir.Path()); }

    QString Home() const { return QString::fromStdString(m_dir.Path()); }
    QString DataHome() const { return QString::fromStdString(m_dir.File("data")); }
    QString CacheHome() const { return QString::fromStdString(m_dir.File("cache")); }
    QString TempHome() const { return QString::fromStdString(m_dir.File("tmp")); }

private:
    TempDir m_dir;
};

} // namespace velmoratest
