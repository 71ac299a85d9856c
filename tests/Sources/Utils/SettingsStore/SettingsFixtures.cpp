#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace velmoratest {

QString SettingsFixture(const char* name)
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/Sources/Utils/SettingsStore/") + QString::fromLatin1(name);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray HexFixtureBytes(const char* name)
{
    QByteArray digits;
    for (const QByteArray& line : FileBytes(SettingsFixture(name)).split('\n')) {
        const int comment = line.indexOf('#');
        digits += (comment < 0 ? line : line.left(comment)).simplified().replace(' ', "");
    }
    return QByteArray::fromHex(digits);
}

void ExpectIntelAndGeneralTree(SettingsStore& store)
{
    ASSERT_EQ(store.SectionCount(), 2u);
    SettingsNode& intel = store.SectionAt(0);
    EXPECT_EQ(intel.Name(), QStringLiteral("VexaIntelSettings"));
    EXPECT_FALSE(intel.HasValue());
    EXPECT_EQ(intel.Type(), SettingsType::String);
    ASSERT_EQ(intel.ChildCount(), 4u);
    EXPECT_EQ(intel.ChildAt(0).Name(), QStringLiteral("CurrentModel"));
    EXPECT_EQ(intel.ChildAt(1).Name(), QStringLiteral("BaseParams"));
    EXPECT_EQ(intel.ChildAt(2).Name(), QStringLiteral("F200"));
    EXPECT_EQ(intel.ChildAt(3).Name(), QStringLiteral("SR300"));

    const SettingsNode& model = store.FindNode(QStringLiteral("VexaIntelSettings/CurrentModel"));
    EXPECT_EQ(model.Type(), SettingsType::String);
    EXPECT_EQ(model.GetString(), QStringLiteral("R200"));

    const SettingsNode& base = store.FindNode(QStringLiteral("VexaIntelSettings/BaseParams"));
    ASSERT_EQ(base.ChildCount(), 5u);
    EXPECT_EQ(base.Child(QStringLiteral("ColorWidth")).GetInt(), 640);
    EXPECT_EQ(base.Child(QStringLiteral("AdvancedR200LRThreshold")).GetInt(), 24);
    EXPECT_EQ(base.Child(QStringLiteral("DepthUnit")).Type(), SettingsType::Float);
    EXPECT_EQ(base.Child(QStringLiteral("DepthUnit")).GetFloat(), 0.25f);
    EXPECT_EQ(base.Child(QStringLiteral("Scale")).Type(), SettingsType::Double);
    EXPECT_EQ(base.Child(QStringLiteral("Scale")).GetDouble(), 1.5);
    EXPECT_EQ(base.Child(QStringLiteral("Enabled")).Type(), SettingsType::Bool);
    EXPECT_TRUE(base.Child(QStringLiteral("Enabled")).GetBool());

    const SettingsNode& f200 = store.FindNode(QStringLiteral("VexaIntelSettings/F200"));
    EXPECT_EQ(f200.GetBase(), QStringLiteral("VexaIntelSettings/BaseParams"));
    EXPECT_EQ(f200.ChildCount(), 1u);
    const SettingsNode& sr300 = store.FindNode(QStringLiteral("VexaIntelSettings/SR300"));
    EXPECT_EQ(sr300.GetBase(), QStringLiteral("VexaIntelSettings/F200"));
    EXPECT_EQ(sr300.ChildCount(), 0u);

    SettingsNode& general = store.FindNode(QStringLiteral("VexaSettings/General"));
    EXPECT_EQ(store.SectionAt(1).Name(), QStringLiteral("VexaSettings"));
    ASSERT_EQ(general.ChildCount(), 2u);
    EXPECT_EQ(general.ChildAt(0).Type(), SettingsType::Bool);
    EXPECT_FALSE(general.ChildAt(0).GetBool());
    EXPECT_EQ(general.ChildAt(1).GetString(), QStringLiteral("en"));
}

namespace {

void DumpNode(const SettingsNode& node, QTextStream& out)
{
    out << node.FullPath() << " parent=" << node.ParentPath() << " type=" << int(node.Type())
        << " has=" << node.HasValue() << " b=" << node.GetBool() << " i=" << node.GetInt()
        << " f=" << QString::number(double(node.GetFloat()), 'g', 9) << " d=" << QString::number(node.GetDouble(), 'g', 17)
        << " s=" << node.GetString() << " base=" << node.GetBase() << '\n';
    for (quint64 i = 0; i < node.ChildCount(); ++i)
        DumpNode(node.ChildAt(i), out);
}

} // namespace

QString DumpTree(SettingsStore& store)
{
    QString dump;
    QTextStream out(&dump);
    for (size_t i = 0; i < store.SectionCount(); ++i)
        DumpNode(store.SectionAt(i), out);
    out.flush();
    return dump;
}

} // namespace velmoratest
