/*
 * QTemporaryDir only makes the uniquely named folder; the path string owns it afterwards.
 */
#include "tests/support/TempDir.h"

#include <QDir>
#include <QTemporaryDir>

namespace velmoratest {

TempDir::TempDir()
{
    QTemporaryDir dir(QDir::tempPath() + "/velmora-test-XXXXXX");
    // Without this the folder would vanish with dir at the end of this constructor.
    dir.setAutoRemove(false);
    m_path = dir.path().toStdString();
}

TempDir::~TempDir()
{
    // The path is empty when no folder could be made, and QDir reads an empty path as the current
    // folder.
    if (!m_path.empty())
        QDir(QString::fromStdString(m_path)).removeRecursively();
}

std::string TempDir::File(const std::string& name) const
{
    return m_path + "/" + name;
}

} // namespace velmoratest
