#include "Sources/Utils/PathRegistry/PathRegistry.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const velmoratest::SandboxHome g_home;

// Collects Qt's debug messages for the object's life.
class DebugMessages
{
public:
    DebugMessages()
    {
        Messages().clear();
        m_previous = qInstallMessageHandler(&Record);
    }
    ~DebugMessages() { qInstallMessageHandler(m_previous); }

    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            Messages().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

TEST(PathRegistry, SpellingsOfOneFolderShareAKeyAndCount)
{
    PathRegistry registry;
    DebugMessages debug;
    EXPECT_TRUE(registry.RegisterPath(QStringLiteral("C:/Out/")));
    EXPECT_TRUE(registry.RegisterPath(QStringLiteral("C:/Out/")));
    EXPECT_TRUE(registry.RegisterPath(QStringLiteral("C:\\Out")));
    EXPECT_EQ(registry.Size(), 1u);
    EXPECT_EQ(registry.ReferenceCount(QStringLiteral("C:\\Out")), 3u);
    EXPECT_EQ(DebugMessages::Messages().mid(0, 3),
              QStringList({QStringLiteral("RegisterPath:"), QStringLiteral("C:\\Out"), QStringLiteral("References count: 1")}));
    EXPECT_EQ(DebugMessages::Messages().last(), QStringLiteral("References count: 3"));

    DebugMessages::Messages().clear();
    registry.UnRegisterPath(QStringLiteral("C:\\Out\\"));
    EXPECT_EQ(DebugMessages::Messages(), QStringList({QStringLiteral("UnRegisterPath: \n"), QStringLiteral("C:\\Out"),
                                                      QStringLiteral("References count: 2")}));
    registry.UnRegisterPath(QStringLiteral("C:/Out"));
    registry.UnRegisterPath(QStringLiteral("C:/Out//"));
    EXPECT_EQ(registry.Size(), 0u);
    EXPECT_EQ(registry.ReferenceCount(QStringLiteral("C:/Out")), 0u);

    // The case is part of the key; composed and decomposed letters are not.
    registry.RegisterPath(QStringLiteral("/out/Dir"));
    registry.RegisterPath(QStringLiteral("/out/dir"));
    registry.RegisterPath(QString::fromUtf8("/out/caf\x65\xCC\x81"));
    registry.RegisterPath(QString::fromUtf8("/out/caf\xC3\xA9"));
    EXPECT_EQ(registry.Size(), 3u);
    EXPECT_EQ(registry.ReferenceCount(QString::fromUtf8("/out/caf\xC3\xA9")), 2u);
    registry.Clear();
    EXPECT_EQ(registry.Size(), 0u);
}

TEST(PathRegistry, UnknownAndEmptyPaths)
{
    PathRegistry registry;
    DebugMessages debug;
    registry.UnRegisterPath(QStringLiteral("/never/registered"));
    EXPECT_EQ(DebugMessages::Messages(),
              QStringList({QStringLiteral("UnRegisterPath: \n"), QStringLiteral("\\never\\registered")}));
    EXPECT_EQ(registry.Size(), 0u);

    DebugMessages::Messages().clear();
    registry.RegisterPath(QString());
    EXPECT_EQ(registry.Size(), 1u);
    EXPECT_EQ(registry.ReferenceCount(QString()), 1u);
    registry.UnRegisterPath(QString());
    EXPECT_EQ(registry.ReferenceCount(QString()), 1u);
    EXPECT_EQ(DebugMessages::Messages().size(), 3);
}

TEST(PathRegistry, SyncWithConfiguredFoldersKeepsEveryCount)
{
    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    const QString settingsFile = DataPaths::ExportSettingsFile();
    QDir(QFileInfo(settingsFile).path()).removeRecursively();

    PathRegistry& registry = ExportSettingsRegistry();
    EXPECT_EQ(&registry, &ExportSettingsRegistry());
    registry.Clear();
    registry.RegisterPath(DataPaths::VXMDir());
    registry.RegisterPath(QStringLiteral("/in/use"));

    DebugMessages debug;
    SyncWithConfiguredFolders(registry);
    // The export settings folder is made on the way.
    EXPECT_TRUE(QFileInfo(QFileInfo(settingsFile).path()).isDir());
    EXPECT_EQ(registry.Size(), 2u);
    EXPECT_EQ(registry.ReferenceCount(DataPaths::VXMDir()), 1u);
    EXPECT_EQ(DebugMessages::Messages(),
              QStringList(QStringLiteral("Configured folder not registered: ") + DataPaths::CacheDir()));

    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"defaultPath": "/exports", "aspects": [{"path": "/in/use/", "angle": 90}, {"path": "", "angle": 0}]})");
    file.close();
    DebugMessages::Messages().clear();
    registry.SyncWithConfiguredFolders();
    EXPECT_EQ(registry.Size(), 2u);
    EXPECT_EQ(DebugMessages::Messages(),
              QStringList({QStringLiteral("Configured folder not registered: ") + DataPaths::CacheDir(),
                           QStringLiteral("Configured folder not registered: /exports")}));
}

TEST(ExportSettings, ReadsTheFoldersAndToleratesBadFiles)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.File("usersettings"));
    const QString path = folder + QStringLiteral("/exportsettings.json");

    ExportPhotoSettings missing = ReadExportSettingsFile(path);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(missing.defaultPath.isEmpty());
    EXPECT_TRUE(missing.aspects.empty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString::fromUtf8(R"({"defaultPath": "/caf)" "\x65\xCC\x81" R"(", "aspects": [{"path": "/a", "angle": 45}]})").toUtf8());
    file.close();
    const ExportPhotoSettings read = ReadExportSettingsFile(path);
    EXPECT_EQ(read.defaultPath, QString::fromUtf8("/caf\xC3\xA9"));
    ASSERT_EQ(read.aspects.size(), 1u);
    EXPECT_EQ(read.aspects[0].path, QStringLiteral("/a"));
    EXPECT_EQ(read.aspects[0].angle, 45);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    file.close();
    EXPECT_TRUE(ReadExportSettingsFile(path).defaultPath.isEmpty());
}

} // namespace
