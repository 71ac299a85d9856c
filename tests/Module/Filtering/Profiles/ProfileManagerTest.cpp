#include "tests/Module/Filtering/Profiles/ProfilesFixture.h"

#include "Sources/Utils/RegService/RegService.h"

#include <QJsonArray>

namespace profilestest {
namespace {

using VexaImgProc::ProcessingAll;

TEST_F(ProfilesTest, EveryNameOfTheDefaultPresetMeansTheDefaultPreset)
{
    SaveWarmPreset();
    for (const char* name : {"default", "DEFAULT", "Default", ""}) {
        SetCurrent(QString::fromUtf8(name));
        EXPECT_EQ(GetCurrentPresetName(), QStringLiteral("Default")) << name;
        EXPECT_EQ(ProfileManager::Instance().GetCurrentProfileParams(), static_cast<unsigned>(ProcessingAll)) << name;
    }
    {
        ScopedRussian russian;
        ASSERT_TRUE(russian.loaded);
        for (const QString& name : {QStringLiteral("По умолчанию"), QStringLiteral("по УМОЛЧАНИЮ")}) {
            SetCurrent(name);
            EXPECT_EQ(GetCurrentPresetName(), QStringLiteral("Default")) << name.toStdString();
            EXPECT_EQ(ProfileManager::Instance().GetCurrentProfileParams(), static_cast<unsigned>(ProcessingAll));
        }
    }
    SetCurrent(QStringLiteral("По умолчанию"));
    EXPECT_EQ(GetCurrentPresetName(), QStringLiteral("По умолчанию")) << "only a name while English is in force";

    SetCurrent(QStringLiteral("Warm"));
    EXPECT_EQ(GetCurrentPresetName(), QStringLiteral("Warm"));
    EXPECT_EQ(ProfileManager::Instance().GetCurrentProfileParams(),
              static_cast<unsigned>(VexaImgProc::ProcessingColorGroup));
}

TEST_F(ProfilesTest, ApplyingTheCurrentPresetSignalsOnlyARealPreset)
{
    SaveWarmPreset();
    Engine().GetColorSettings().SetBrightness(0.5f);
    SignalLog log;
    ProfileManager::Instance().ApplyCurrentProfile(ProcessingAll);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.f) << "the default preset is neutral";
    EXPECT_FALSE(Engine().HasChanges(ProcessingAll)) << "and committed";

    SetCurrent(QStringLiteral("Warm"));
    ProfileManager::Instance().ApplyCurrentProfile(ProcessingAll);
    EXPECT_EQ(log.lines, QStringList{"Changed:Warm"});
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.25f);

    ProfileManager::Instance().ApplyProfile(QStringLiteral("Missing"), ProcessingAll);
    EXPECT_EQ(log.lines, QStringList({"Changed:Warm", "Changed:Missing"})) << "a name not held still signals";
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.25f) << "and changes nothing";

    ProfileManager::Instance().ApplyDefaultProfile(true);
    ProfileManager::Instance().ApplyDefaultProfile(false);
    EXPECT_EQ(log.lines.last(), QStringLiteral("DefaultLoaded"));
    EXPECT_EQ(log.lines.size(), 3);
}

TEST_F(ProfilesTest, SavingSignedOutKeepsThePresetAndItsChangeMark)
{
    RegService::Instance().SetCurrentUser(nullptr);
    Engine().GetColorSettings().SetContrast(0.4f);
    EXPECT_FALSE(ProfileManager::Instance().SaveProfile(QStringLiteral("Crisp"), VexaImgProc::ProcessingContrast));
    const QJsonObject document = FileDocument();
    EXPECT_TRUE(document.value("WasChanged").toBool());
    EXPECT_NEAR(document.value("Crisp").toObject().value("contrast").toDouble(), 0.4, 1e-6);
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Crisp"});
    EXPECT_FALSE(ProfileManager::Instance().IsUnchangedSinceSync());
}

TEST_F(ProfilesTest, ThePresetOfNoGroupIsEmptyAndApplyingItOnlyClearsTheStrokes)
{
    RegService::Instance().SetCurrentUser(nullptr);
    Engine().GetColorSettings().SetBrightness(0.3f);
    ProfileManager::Instance().SaveProfile(QStringLiteral("Nothing"), 0);
    EXPECT_EQ(FileDocument().value("Nothing"), QJsonValue(QJsonObject()));

    VexaImgProc::BrushStroke stroke;
    stroke.color = 0xFFFF0000u;
    stroke.brushRadius = 4.f;
    stroke.points = {QPointF(0.1, 0.1), QPointF(0.2, 0.2)};
    Engine().GetMaskPainter().SetStrokes({stroke});
    Engine().GetTransform().SetRotation(90);
    ProfileManager::Instance().ApplyProfile(QStringLiteral("Nothing"), ProcessingAll);
    EXPECT_FLOAT_EQ(Engine().GetColorSettings().GetBrightness(), 0.3f);
    EXPECT_EQ(Engine().GetTransform().Current().rotation, 90);
    EXPECT_FALSE(Engine().GetMaskPainter().HasStrokes());
}

TEST_F(ProfilesTest, NamesOfTheDefaultPresetAndTheChangeMarkAreRefused)
{
    RegService::Instance().SetCurrentUser(nullptr);
    const QByteArray before = [&] {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const char* name : {"Default", "default", "", "WasChanged"})
        EXPECT_FALSE(ProfileManager::Instance().SaveProfile(QString::fromUtf8(name), ProcessingAll)) << name;
    {
        ScopedRussian russian;
        EXPECT_FALSE(ProfileManager::Instance().SaveProfile(QStringLiteral("ПО УМОЛЧАНИЮ"), ProcessingAll));
    }
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "nothing written";
    EXPECT_TRUE(ProfileManager::Instance().IsUnchangedSinceSync());
}

TEST_F(ProfilesTest, AReloadOfAnUnreadableFileKeepsThePresetsAndStillSignals)
{
    SaveWarmPreset();
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"Cold\": {\"brightness\"");
    file.close();
    SignalLog log;
    EXPECT_FALSE(ProfileManager::Instance().ReloadProfiles());
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Warm"});
    EXPECT_EQ(log.lines, QStringList{"Reloaded"});

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"Cold\": {}, \"Blue\": {}, \"WasChanged\": true}");
    file.close();
    EXPECT_TRUE(ProfileManager::Instance().ReloadProfiles());
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList({"Blue", "Cold"}));
    EXPECT_FALSE(ProfileManager::Instance().IsUnchangedSinceSync());
}

} // namespace
} // namespace profilestest
