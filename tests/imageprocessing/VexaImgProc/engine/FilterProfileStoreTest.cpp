#include "imageprocessing/VexaImgProc/engine/FilterProfileStore.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace VexaImgProc;

namespace {

QJsonObject ReadJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{"unreadable", true}};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

BrushStroke RedStroke()
{
    BrushStroke stroke;
    stroke.color = 0xFFFF0000u;
    stroke.brushRadius = 0.25f;
    stroke.points = {{0.5, 0.25}, {0.75, 0.125}};
    return stroke;
}

class FilterProfileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<ImgProcLib>();
        path = QString::fromStdString(dir.File("profile.json"));
    }
    FilterProfileStore& Store() { return engine->Caches().ProfileStore(); }

    velmoratest::TempDir dir;
    std::unique_ptr<ImgProcLib> engine;
    QString path;
};

TEST_F(FilterProfileStoreTest, AMissingFileIsCreatedWithTheEmptyDocument)
{
    Store().SetFilePath(path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadJsonFile(path), QJsonObject());
    EXPECT_TRUE(Store().GetProfileNames().isEmpty());
}

TEST_F(FilterProfileStoreTest, SavesOnlyTheItemsOfTheMask)
{
    Store().SetFilePath(path);
    Store().SaveProfile("A", ProcessingBrightness);
    Store().SaveProfile("W", ProcessingWhitePoint);
    Store().SaveProfile("Empty", 0);
    const QJsonObject file = ReadJsonFile(path);
    EXPECT_EQ(file.value("A").toObject(), (QJsonObject{{"brightness", 0}}));
    EXPECT_EQ(file.value("W").toObject(), (QJsonObject{{"whitepoint", "#ffffffff"}}));
    EXPECT_EQ(file.value("Empty").toObject(), QJsonObject());
    EXPECT_EQ(Store().GetProfileMask("A"), 0x1);
    EXPECT_EQ(Store().GetProfileMask("W"), 0x20);
    EXPECT_EQ(Store().GetProfileMask("Empty"), 0);
    EXPECT_EQ(Store().GetProfileMask("missing"), 0);
}

TEST_F(FilterProfileStoreTest, ApplyingTakesTheMaskedItemsAndAProfileWithoutStrokesClearsThem)
{
    Store().SetFilePath(path);
    Store().SaveProfile("A", ProcessingBrightness);
    ColorSettings& colors = engine->GetColorSettings();
    MaskPainter& painter = engine->GetMaskPainter();
    const auto edit = [&] {
        colors.SetBrightness(0.5f);
        colors.SetContrast(0.25f);
        painter.SetStrokes({RedStroke()});
    };

    edit();
    Store().ApplyProfile("A", false, 0x7FFFF);
    EXPECT_EQ(colors.GetBrightness(), 0.0f);
    EXPECT_EQ(colors.GetContrast(), 0.25f);
    EXPECT_FALSE(painter.HasStrokes());
    EXPECT_FALSE(painter.HasChanges());
    EXPECT_FALSE(colors.HasChanges(0xFFF));

    edit();
    Store().ApplyProfile("A", false, ProcessingContrast);
    EXPECT_EQ(colors.GetBrightness(), 0.5f);
    EXPECT_EQ(colors.GetContrast(), 0.25f);
    EXPECT_FALSE(painter.HasStrokes());

    edit();
    Store().ApplyProfile("not there", false, 0x7FFFF);
    EXPECT_EQ(colors.GetBrightness(), 0.5f);
    EXPECT_TRUE(painter.HasStrokes());

    // Quiet applies leave the saved states alone.
    painter.SaveState();
    Store().ApplyProfile("A", true, 0x7FFFF);
    EXPECT_FALSE(painter.HasStrokes());
    EXPECT_TRUE(painter.HasChanges());
}

TEST_F(FilterProfileStoreTest, MissingNestedValuesReadAsZeroOrNothing)
{
    WriteFile(path, R"({"P": {
        "levels": {"red": {"gamma": 2, "inblack": 5, "inwhite": 250, "outblack": 1, "outwhite": 254},
                   "green": {"gamma": "x"}},
        "curves": {"dots": []},
        "croprect": {"x": 0.25, "width": 0.5},
        "rotation": 450.7,
        "horflip": 2,
        "paintbrush": {"polylines": [{"color": "#80112233", "radius": 0.5,
                                      "points": [{"x": 0.1, "y": 0.2}, {"y": 1}]}]}}})");
    Store().SetFilePath(path);
    QSignalSpy levelsSpy(&engine->GetLegacyBinder(), &LegacyBinder::SignalUpdateLevelsFromLib);
    QSignalSpy curvesSpy(&engine->GetLegacyBinder(), &LegacyBinder::SignalUpdateCurvesFromLib);
    Store().ApplyProfile("P", false, 0x7FFFF);

    const Levels& levels = *engine->GetColorSettings().GetLevels();
    EXPECT_EQ(levels.Channel(0), (LevelsChannel{2.0f, 5, 250, 1, 254}));
    EXPECT_EQ(levels.Channel(1), (LevelsChannel{0.0f, 0, 0, 0, 0}));
    EXPECT_EQ(levels.Channel(-1), (LevelsChannel{0.0f, 0, 0, 0, 0}));
    EXPECT_TRUE(engine->GetColorSettings().GetCurve()->GetPoints().empty());
    EXPECT_EQ(levelsSpy.count(), 1);
    EXPECT_EQ(curvesSpy.count(), 1);

    const ImageTransform& transform = engine->GetTransform();
    EXPECT_EQ(transform.GetCropRect(), QRectF(0.25, 0.0, 0.5, 0.0));
    EXPECT_EQ(transform.Current().rotation, 90);
    EXPECT_EQ(transform.Current().mirror, 1);

    const BrushStrokes strokes = engine->GetMaskPainter().GetStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].color, 0x80112233u);
    EXPECT_EQ(strokes[0].brushRadius, 0.5f);
    ASSERT_EQ(strokes[0].points.size(), 2u);
    EXPECT_EQ(strokes[0].points[0], QPointF(double(0.1f), double(0.2f)));
    EXPECT_EQ(strokes[0].points[1], QPointF(0.0, 1.0));
    EXPECT_EQ(Store().GetProfileMask("P"), 0x200 | 0x400 | 0x1000 | 0x8000 | 0x2000 | 0x20000);
}

TEST_F(FilterProfileStoreTest, TheChangeFlagIsNeverAProfileNorUploaded)
{
    Store().SetFilePath(path);
    Store().SaveProfile("A", ProcessingBrightness);
    Store().SetJsonFlag(true);
    EXPECT_TRUE(Store().IsChanged());
    EXPECT_EQ(Store().GetProfileNames(), QStringList{"A"});
    const auto bytes = Store().ToJsonBytes();
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains("WasChanged"));
    EXPECT_EQ(QJsonDocument::fromJson(*bytes).object().keys(), QStringList{"A"});
    EXPECT_TRUE(Store().IsChanged());
    Store().SetJsonFlag(false);
    EXPECT_FALSE(Store().IsChanged());

    EXPECT_TRUE(Store().RemoveProfile("A"));
    EXPECT_FALSE(ReadJsonFile(path).contains("A"));
}

TEST_F(FilterProfileStoreTest, FileErrorsKeepTheDocumentAndReportFalse)
{
    Store().SetFilePath(path);
    Store().SaveProfile("A", ProcessingBrightness);
    WriteFile(path, "{ not json");
    EXPECT_FALSE(Store().LoadFile());
    EXPECT_EQ(Store().GetProfileNames(), QStringList{"A"});

    FilterProfileStore elsewhere(engine.get());
    elsewhere.SetFilePath(QString::fromStdString(dir.File("no/such/folder/profile.json")));
    EXPECT_FALSE(elsewhere.SaveFile());
    EXPECT_FALSE(elsewhere.LoadFile());
    EXPECT_FALSE(elsewhere.RemoveProfile("A"));
}

TEST_F(FilterProfileStoreTest, AProfileReadByAnotherToolAppliesToAFreshEngineUnchanged)
{
    ColorSettings& colors = engine->GetColorSettings();
    colors.SetBrightness(0.125f);
    colors.SetContrast(-0.3f);
    colors.SetSaturation(0.7f);
    colors.SetVibrance(0.1f);
    colors.SetSharpness(0.9f);
    colors.SetTemperature(0.33f);
    colors.SetTint(-0.2f);
    colors.SetWhitePoint(QColor(250, 240, 230));
    colors.SetBlackPoint(QColor(10, 20, 30));
    colors.SetAdjustmentColor(QColor(1, 2, 3));
    colors.GetLevels()->Channel(1) = {1.25f, 3, 200, 7, 250};
    colors.GetCurve()->SetPoints({{0.0f, 0.1f}, {0.5f, 0.6f}, {1.0f, 0.9f}});
    ImageTransform& transform = engine->GetTransform();
    transform.SetCropRect(QRectF(0.125, 0.25, 0.5, 0.375));
    transform.SetMirror(true);
    transform.SetRotation(270);
    transform.SetFitToSquare(true);
    engine->GetMaskPainter().SetStrokes({RedStroke()});
    Store().SetFilePath(path);
    Store().SaveProfile("Full", ProcessingAllProfileItems);

    QProcess tool;
    tool.start("python3", {"-m", "json.tool", path});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString reformatted = QString::fromStdString(dir.File("reformatted.json"));
    WriteFile(reformatted, tool.readAllStandardOutput());

    ImgProcLib fresh;
    FilterProfileStore& store = fresh.Caches().ProfileStore();
    store.SetFilePath(reformatted);
    EXPECT_EQ(store.GetProfileMask("Full"), 0x3FFFF);
    store.ApplyProfile("Full", false, 0x7FFFF);
    const ColorSettings& c = fresh.GetColorSettings();
    EXPECT_EQ(c.GetBrightness(), 0.125f);
    EXPECT_EQ(c.GetContrast(), -0.3f);
    EXPECT_EQ(c.GetSaturation(), 0.7f);
    EXPECT_EQ(c.GetVibrance(), 0.1f);
    EXPECT_EQ(c.GetSharpness(), 0.9f);
    EXPECT_EQ(c.GetTemperature(), 0.33f);
    EXPECT_EQ(c.GetTint(), -0.2f);
    EXPECT_EQ(c.GetWhitePoint(), QColor(250, 240, 230));
    EXPECT_EQ(c.GetBlackPoint(), QColor(10, 20, 30));
    EXPECT_EQ(c.GetBackgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(c.GetLevels()->Channel(1), (LevelsChannel{1.25f, 3, 200, 7, 250}));
    EXPECT_EQ(c.GetLevels()->Channel(-1), LevelsChannel{});
    const auto points = c.GetCurve()->GetPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 0.5f);
    EXPECT_EQ(points[2].y, 0.9f);
    EXPECT_EQ(fresh.GetTransform().GetCropRect(), QRectF(0.125, 0.25, 0.5, 0.375));
    EXPECT_EQ(fresh.GetTransform().Current().mirror, 1);
    EXPECT_EQ(fresh.GetTransform().Current().upsideDown, 0);
    EXPECT_EQ(fresh.GetTransform().Current().rotation, 270);
    EXPECT_EQ(fresh.GetTransform().Current().fitToSquare, 1);
    EXPECT_TRUE(SameStrokes(fresh.GetMaskPainter().GetStrokes(), BrushStrokes{RedStroke()}));
    EXPECT_FALSE(fresh.GetMaskPainter().HasChanges());

    // Defaults put everything back and save it.
    store.ApplyDefaults();
    EXPECT_EQ(c.GetBrightness(), 0.0f);
    EXPECT_FALSE(fresh.GetMaskPainter().HasStrokes());
    EXPECT_FALSE(fresh.GetTransform().HasChangesSinceSave(0x7F000));
}

} // namespace
