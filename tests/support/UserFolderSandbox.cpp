#include "tests/support/UserFolderSandbox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace velmoratest {

namespace {

const char kSandboxVariable[] = "VELMORA_TEST_SANDBOX";
const char kOuterTempVariable[] = "VELMORA_TEST_OUTER_TMPDIR";

QString Below(const std::string& root, const char* name)
{
    return QString::fromStdString(root) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

void PointUserFoldersAt(const std::string& root)
{
    // The OpenCL driver keeps its compiled kernels under the cache folder.
    // They stay in the real one: each test program compiling every kernel
    // again costs minutes, and a kernel still compiling on a worker thread
    // when the program ends would lose its folder under it.
    if (qEnvironmentVariableIsEmpty("POCL_CACHE_DIR")) {
        const QByteArray cache = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? qgetenv("HOME") + "/.cache"
                                                                                : qgetenv("XDG_CACHE_HOME");
        qputenv("POCL_CACHE_DIR", cache + "/pocl/kcache");
    }
    const QByteArray home = QByteArray::fromStdString(root);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", Below(root, "data").toUtf8());
    qputenv("XDG_CONFIG_HOME", Below(root, "config").toUtf8());
    qputenv("XDG_CACHE_HOME", Below(root, "cache").toUtf8());
    if (qEnvironmentVariableIsEmpty(kOuterTempVariable))
        qputenv(kOuterTempVariable, QDir::tempPath().toUtf8());
    QDir().mkpath(Below(root, "tmp"));
    qputenv("TMPDIR", Below(root, "tmp").toUtf8());
    // The platform plugins want a private runtime folder.
    const QString runtime = Below(root, "runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv(kSandboxVariable, home);
}

std::string OuterTempPath()
{
    const QString outer = qEnvironmentVariable(kOuterTempVariable);
    if (!outer.isEmpty() && QDir(outer).exists())
        return outer.toStdString();
    return QDir::tempPath().toStdString();
}

bool UserFoldersSandboxed()
{
    const QByteArray root = qgetenv(kSandboxVariable);
    return !root.isEmpty() && qgetenv("HOME") == root && QDir(QString::fromLocal8Bit(root)).exists();
}

ProgramSandbox::ProgramSandbox()
{
    if (UserFoldersSandboxed()) {
        m_ready = true;
        return;
    }
    m_dir = std::make_unique<TempDir>();
    if (m_dir->Path().empty()) {
        std::fprintf(stderr, "test sandbox: cannot make a home folder below %s; not running with the real home\n",
                     qPrintable(QDir::tempPath()));
        return;
    }
    PointUserFoldersAt(m_dir->Path());
    m_ready = true;
}

} // namespace velmoratest
