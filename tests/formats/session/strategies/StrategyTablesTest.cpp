#include "formats/session/strategies/SessionKinds.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/formats/session/strategies/RecordingScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

std::string KindName(const std::unique_ptr<ISession>& session)
{
    if (!session)
        return "none";
    if (dynamic_cast<FusionSession*>(session.get()))
        return "fusion";
    if (dynamic_cast<TurntableSession*>(session.get()))
        return "turntable";
    if (dynamic_cast<MultiFusionSession*>(session.get()))
        return "multi";
    if (dynamic_cast<Photo3DSession*>(session.get()))
        return "photo";
    if (dynamic_cast<ImportedModelSession*>(session.get()))
        return "imported";
    return "other";
}

TEST(SessionStrategies, KindsAndViewTypesPickTheirStrategies)
{
    const std::pair<int, const char*> kinds[] = {{-1, "none"}, {0, "none"}, {1, "turntable"}, {2, "fusion"},
                                                 {3, "multi"},  {4, "photo"}, {5, "imported"}, {6, "none"}};
    for (const auto& [kind, name] : kinds)
        EXPECT_EQ(KindName(CreateSessionByKind(kind)), name) << kind;

    std::map<int, std::string> expected;
    for (int type : {1, 9, 29})
        expected[type] = "fusion";
    for (int type : {2, 30})
        expected[type] = "turntable";
    for (int type : {6, 31})
        expected[type] = "multi";
    for (int type : {10, 11, 12, 13, 14, 15, 33, 34})
        expected[type] = "photo";
    for (int type : {18, 32})
        expected[type] = "imported";
    for (int type = -1; type <= 40; ++type) {
        const auto found = expected.find(type);
        EXPECT_EQ(KindName(CreateSessionByViewType(type)), found == expected.end() ? "none" : found->second) << type;
    }
}

TEST(SessionStrategies, DefaultFoldersFollowTheScanKindAndTheFolderChecks)
{
    ScopedScreens screens;
    struct Case
    {
        int scanKind;
        bool usable;
        QString fusion;
        QString multi;
    };
    const Case table[] = {
        {1, true, DataPaths::HeadScans(), DataPaths::HeadScans()},
        {1, false, DataPaths::HeadScans(), QString()}, // the head folder is proposed even when cancelled
        {2, true, DataPaths::FullBody(), DataPaths::FullBody()},
        {2, false, DataPaths::FullBody(), QString()},
        {3, true, DataPaths::Scans(), DataPaths::Scans()},
        {3, false, QString(), QString()},
    };
    for (const Case& row : table) {
        screens->scanKind = row.scanKind;
        screens->foldersUsable = row.usable;
        EXPECT_EQ(FusionSession().DefaultFolder(), row.fusion) << row.scanKind << row.usable;
        EXPECT_EQ(MultiFusionSession().DefaultFolder(), row.multi) << row.scanKind << row.usable;
    }
    screens->hasChooser = false;
    screens->foldersUsable = true;
    EXPECT_EQ(FusionSession().DefaultFolder(), DataPaths::Scans());
    EXPECT_EQ(TurntableSession().DefaultFolder(), DataPaths::TurntableScans());
    EXPECT_EQ(ImportedModelSession().DefaultFolder(), DataPaths::ImportedModels());
    EXPECT_EQ(Photo3DSession().DefaultFolder(), DataPaths::View3D());
    screens->foldersUsable = false;
    EXPECT_EQ(TurntableSession().DefaultFolder(), QString());
    EXPECT_EQ(ImportedModelSession().DefaultFolder(), QString());
    EXPECT_EQ(Photo3DSession().DefaultFolder(), QString());
}

} // namespace
