#pragma once

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace velmoratest {

// Points HOME and the XDG data, config and cache folders at a private
// temporary folder, so nothing that asks QStandardPaths touches the real home.
// It must exist before the first such call: make it a namespace-scope object.
class SandboxHome
{
public:
    SandboxHome()
    {
        qputenv("HOME", QByteArray::fromStdString(m_dir.Path()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_dir.File("data")));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.File("config")));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(m_dir.File("cache")));
    }

    QString Home() const { return QString::fromStdString(m_dir.Path()); }
    QString DataHome() const { return QString::fromStdString(m_dir.File("data")); }

private:
    TempDir m_dir;
};

} // namespace velmoratest
