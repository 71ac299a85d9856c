#pragma once

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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
    SandboxHome()
    {
        qputenv("HOME", QByteArray::fromStdString(m_dir.Path()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_dir.File("data")));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.File("config")));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(m_dir.File("cache")));
        QDir().mkpath(QString::fromStdString(m_dir.File("tmp")));
        qputenv("TMPDIR", QByteArray::fromStdString(m_dir.File("tmp")));
        // The platform plugins want a private runtime folder.
        QDir().mkpath(QString::fromStdString(m_dir.File("runtime")));
        QFile::setPermissions(QString::fromStdString(m_dir.File("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_dir.File("runtime")));
    }

    QString Home() const { return QString::fromStdString(m_dir.Path()); }
    QString DataHome() const { return QString::fromStdString(m_dir.File("data")); }
    QString CacheHome() const { return QString::fromStdString(m_dir.File("cache")); }
    QString TempHome() const { return QString::fromStdString(m_dir.File("tmp")); }

private:
    TempDir m_dir;
};

} // namespace velmoratest
