// The compositions rendered through the real mesh mode: boxes built in code,
// the designed backgrounds beside the test program and compositions of the
// test's own given through a section override file. The composed "Sharing"
// picture is kept as "sharing-composition.png" in the working folder.
#include "render/systemparts/ScreenshotComposer.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/render/support/MeshModeRecord.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace meshtest;
using recordtest::Near;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file fails the content checks
// below.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rectangle of pixels that differ from the background.
QRect Changed(const QImage& composed, const QImage& background, const QRect& within)
{
    // Starts as a null rectangle, and uniting with a null one gives the other operand. The box
    // therefore grows from the first differing pixel and stays empty when none differs. `within`
    // has to lie inside both images, as pixel() needs valid coordinates.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (composed.pixel(x, y) != background.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Writes the XML of one part node. Marker %1 occurs twice, so one index names both the opening and
// the closing tag, and %6 gives ResX and ResY the same value, so the shots are square. The
// parameters begin with lighted while the markers put it last; the flags change order in the arg
// call.
QString Part(int index, bool lighted, bool solid, bool textured, bool wireframe, int res, const QRect& region)
{
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    return QStringLiteral("<ScreenShotPart%1><Solid bool=\"%2\"/><Textured bool=\"%3\"/><Wireframe bool=\"%4\"/>"
                          "<Lighted bool=\"%5\"/><ResX int=\"%6\"/><ResY int=\"%6\"/><RegionX int=\"%7\"/>"
                          "<RegionY int=\"%8\"/><RegionWidth int=\"%9\"/><RegionHeight int=\"%10\"/>"
                          "</ScreenShotPart%1>")
        .arg(index)
        .arg(flag(solid), flag(textured), flag(wireframe), flag(lighted))
        .arg(res)
        .arg(region.x())
        .arg(region.y())
        .arg(region.width())
        .arg(region.height());
}

// The count is written as given and not taken from the list, so a test can announce more parts
// than it stores.
QString Composition(const QString& name, const QString& background, int count, const QStringList& parts)
{
    return QStringLiteral("<%1 string=\"%2\"><PartCount int=\"%3\"/><Parts>%4</Parts></%1>")
        .arg(name, background)
        .arg(count)
        .arg(parts.join(QString()));
}

const QString kSharingBackground = QStringLiteral("/Resources/Textures/design_sharing_models_white.jpg");

// Fixture that adds three things to the mesh mode of MeshModeRecord: a store and folder for the
// test's own compositions, and the Sharing background as a reference picture. Tests of the
// built-in Sharing composition pass SettingsStore::Instance() to the composer; the others call
// Override first and pass `store`.
class Composer : public MeshModeRecord
{
protected:
    void SetUp() override
    {
        MeshModeRecord::SetUp();
        // A skip or a fatal failure only leaves the function it happens in, so the outcome of the
        // base set-up has to be asked for before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Converted to the format of a composed picture, so that whole images can be compared as
        // well as single pixels.
        sharing = QImage(FixedDataPaths::AppDir(kSharingBackground)).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(sharing.isNull()) << "the backgrounds are installed beside the test";
    }

    // The built-in defaults and the test's own compositions.
    void Override(const QStringList& compositions)
    {
        QFile file(QString::fromStdString(folder.File("VexaScreenshot.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<VexaScreenshot>" + compositions.join(QString()) + "</VexaScreenshot>").toUtf8());
        file.close();
        ASSERT_TRUE(LoadBuiltInDefaults(store, QString::fromStdString(folder.Path())));
    }

    // A path the composer joins to the program folder.
    QString FromProgramFolder(const std::string& file) const
    {
        // relativeFilePath climbs with ".." steps. With the program in /a/b, the file
        // /tmp/t/own.png becomes /../../tmp/t/own.png, which leads back to the file once joined to
        // /a/b.
        return QLatin1Char('/') + QDir(FixedDataPaths::AppDir()).relativeFilePath(QString::fromStdString(file));
    }

    velmoratest::TempDir folder;
    SettingsStore store;
    QImage sharing;
};

TEST_F(Composer, SharingPastesTheLitWireframeRightAndTheTexturedMeshLeft)
{
    Show(LoadCube(), false);
    // Seen at an angle, the cube does not fill the corners of its bounding box, which the corner
    // checks below rely on.
    mesh().SetCameraAngles(30, 30);
    Settle();
    ScreenshotComposer composer(SettingsStore::Instance(), &mesh());
    QImage composed;
    ASSERT_TRUE(composer.Compose(QStringLiteral("Sharing"), composed));
    composed.save(QDir::current().filePath(QStringLiteral("sharing-composition.png")));
    ASSERT_EQ(composed.size(), sharing.size());
    EXPECT_EQ(composed.format(), QImage::Format_RGBA8888);

    // The regions of the built-in Sharing parts. QRect edges are inclusive: the right region
    // covers columns 1090 to 1929 and rows 50 to 849, the left one columns 100 to 939.
    const QRect rightRegion(1090, 50, 840, 800), leftRegion(100, 50, 840, 800);
    // Nothing outside the regions changes.
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x)
            if (!rightRegion.contains(x, y) && !leftRegion.contains(x, y)) {
                ASSERT_EQ(composed.pixel(x, y), sharing.pixel(x, y)) << x << "," << y;
            }

    for (const QRect& region : {rightRegion, leftRegion}) {
        const QRect changed = Changed(composed, sharing, region);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.bottom(), region.bottom()) << "standing on the region's bottom row";
        // Its edge pixels are partly transparent after smoothing: not copied.
        EXPECT_LE(changed.left(), region.left() + 2);
        // The shot keeps its proportions, so only one side has to reach the region's size. Two
        // pixels are allowed for edges that were not copied: at least 838 wide or 798 high in a
        // region of 840 x 800.
        EXPECT_TRUE(changed.width() >= region.width() - 2 || changed.height() >= region.height() - 2)
            << "fitted to the region";
        // The silhouette's corners were transparent: the background stays.
        EXPECT_EQ(composed.pixel(changed.left(), changed.top()), sharing.pixel(changed.left(), changed.top()));
        EXPECT_EQ(composed.pixel(changed.right(), changed.bottom()),
                  sharing.pixel(changed.right(), changed.bottom()));
    }
    // The right region is counted pixel by pixel, with the background that shows around the mesh.
    // One pixel may add to more than one count, since the three conditions are not exclusive.
    int textured = 0, dark = 0, grey = 0;
    for (int y = rightRegion.top(); y <= rightRegion.bottom(); ++y)
        for (int x = rightRegion.left(); x <= rightRegion.right(); ++x) {
            const QColor c = composed.pixelColor(x, y);
            textured += Near(c, kBoxTop, 40) || Near(c, kBoxBottom, 40);
            // Wire lines, thinned by the downscale, stay well below the faces.
            dark += c.red() < 110 && c.green() < 110 && c.blue() < 110;
            // The upper limit of 230 keeps near-white background out of the grey count, and the
            // lower one of 60 keeps out the darkest wire pixels.
            grey += std::abs(c.red() - c.green()) < 30 && c.red() > 60 && c.red() < 230;
        }
    EXPECT_EQ(textured, 0) << "the right one is the lit geometry";
    EXPECT_GT(dark, 50) << "with its wireframe";
    EXPECT_GT(grey, 4000);
    int top = 0, bottom = 0;
    // Every second row and column is enough for a count: 420 x 400 samples, of which more than
    // 1000 must match each of the two colours.
    for (int y = leftRegion.top(); y <= leftRegion.bottom(); y += 2)
        for (int x = leftRegion.left(); x <= leftRegion.right(); x += 2) {
            top += Near(composed.pixelColor(x, y), kBoxTop, 20);
            bottom += Near(composed.pixelColor(x, y), kBoxBottom, 20);
        }
    EXPECT_GT(top, 1000) << "the left one is the textured mesh";
    EXPECT_GT(bottom, 1000);
}

TEST_F(Composer, ATallNarrowMeshFillsTheRegionHeightAtItsLeftEdgeAndTheBackgroundKeepsItsAlpha)
{
    // A half-transparent background of the test's own.
    QImage own(400, 300, QImage::Format_RGBA8888);
    own.fill(QColor(10, 20, 30, 128));
    const std::string file = folder.File("own.png");
    ASSERT_TRUE(own.save(QString::fromStdString(file)));
    const QRect region(100, 50, 200, 150);
    Override({Composition(QStringLiteral("Tall"), FromProgramFolder(file), 1,
                          {Part(0, false, true, true, false, 512, region)})});
    // The box is 0.2 wide and 2 high. Seen straight on and fitted to the region's height of 150,
    // it is about 15 pixels wide, well under the limit of 200 / 3 = 66.
    Show(LoadBox({-0.1f, -1.0f, -0.1f}, {0.1f, 1.0f, 0.1f}), false);
    ScreenshotComposer composer(&store, &mesh());
    QImage composed;
    ASSERT_TRUE(composer.Compose(QStringLiteral("Tall"), composed));

    const QRect changed = Changed(composed, own, QRect(0, 0, 400, 300));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.top(), region.top());
    EXPECT_EQ(changed.bottom(), region.bottom());
    EXPECT_EQ(changed.left(), region.left());
    EXPECT_LT(changed.width(), region.width() / 3) << "narrow, not stretched";
    // Pasting writes colour only, so the alpha of 128 has to remain under the mesh as well as
    // around it.
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x)
            ASSERT_EQ(qAlpha(composed.pixel(x, y)), 128) << x << "," << y;
    // Ten rows below the top edge and in the middle column, so the sample falls inside the mesh
    // and not on its smoothed outline.
    EXPECT_TRUE(Near(composed.pixelColor(changed.center().x(), region.top() + 10), kBoxTop, 20));
}

TEST_F(Composer, ACollapsedRegionFailsAfterTheEarlierPartsAndMissingPartNodesAreSkipped)
{
    const QRect first(100, 50, 300, 300);
    // A region one pixel wide counts as collapsed. It belongs to part 1, so the failure comes
    // after part 0 has been pasted. Gaps announces 3 parts and stores only 0 and 2.
    Override({Composition(QStringLiteral("Collapsing"), kSharingBackground, 2,
                          {Part(0, false, true, true, false, 256, first),
                           Part(1, false, true, true, false, 256, QRect(600, 50, 1, 300))}),
              Composition(QStringLiteral("Gaps"), kSharingBackground, 3,
                          {Part(0, false, true, true, false, 128, first),
                           Part(2, true, true, false, false, 128, QRect(600, 50, 300, 300))})});
    Show(LoadCube(), false);
    ScreenshotComposer composer(&store, &mesh());
    QImage composed;
    // A false result does not mean an untouched output: the picture composed up to the failing
    // part is handed out.
    EXPECT_FALSE(composer.Compose(QStringLiteral("Collapsing"), composed));
    ASSERT_EQ(composed.size(), sharing.size());
    EXPECT_FALSE(Changed(composed, sharing, first).isEmpty()) << "the first part stays pasted";

    // Counted from here, so the shots of the failed composition do not matter. The two stored
    // parts of Gaps cost one render each, the missing one none.
    const int rendered = mesh().ScreenshotCount();
    ASSERT_TRUE(composer.Compose(QStringLiteral("Gaps"), composed));
    EXPECT_EQ(mesh().ScreenshotCount(), rendered + 2);
    EXPECT_FALSE(Changed(composed, sharing, QRect(600, 50, 300, 300)).isEmpty());
}

TEST_F(Composer, UnknownNamesMissingBackgroundsAndFailedRendersLeaveOutputAndFileAsTheyWere)
{
    // The two fail at different stages: NoBackground at its picture, ZeroSize at its only part,
    // whose ResX and ResY are both 0.
    Override({Composition(QStringLiteral("NoBackground"), QStringLiteral("/no/such/picture.jpg"), 1,
                          {Part(0, false, true, true, false, 64, QRect(0, 0, 50, 50))}),
              Composition(QStringLiteral("ZeroSize"), kSharingBackground, 1,
                          {Part(0, false, true, true, false, 0, QRect(0, 0, 50, 50))})});
    Show(LoadCube(), false);
    ScreenshotComposer composer(&store, &mesh());
    QImage output(3, 3, QImage::Format_ARGB32);
    output.fill(Qt::green);
    // QImage shares its pixels until one side is written to, so this copy keeps the old content if
    // Compose changes `output`.
    const QImage before = output;
    const QString path = QString::fromStdString(folder.File("kept.png"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    for (const char* name : {"NoSuchComposition", "NoBackground"}) {
        EXPECT_FALSE(composer.Compose(QString::fromLatin1(name), output)) << name;
        EXPECT_EQ(output, before) << name;
        EXPECT_FALSE(composer.SaveComposition(QString::fromLatin1(name), path)) << name;
    }
    // The output is not compared for this one, since a failing part can leave a picture in it, as
    // the collapsed region above does.
    EXPECT_FALSE(composer.Compose(QStringLiteral("ZeroSize"), output)) << "no framebuffer of size 0";
    EXPECT_FALSE(composer.SaveComposition(QStringLiteral("ZeroSize"), path));
    // Checked after both kinds of failure: a failed save must neither empty nor replace a file
    // that was already there.
    EXPECT_EQ(ReadBytes(path), QByteArray("old picture"));
    // The composition itself is good here; the folder is missing, so it is the failed write that
    // has to be reported.
    EXPECT_FALSE(composer.SaveComposition(QStringLiteral("Sharing"), QString::fromStdString(folder.File("no/dir/x.png"))));
}

TEST_F(Composer, AShotWithoutOpaquePixelsPastesNothing)
{
    Show(LoadCube(), false);
    // Hiding the mesh leaves nothing to copy, which is no error: Compose still returns true and
    // the result is the plain background.
    mesh().SetVisible(false, 0);
    ScreenshotComposer composer(SettingsStore::Instance(), &mesh());
    QImage composed;
    ASSERT_TRUE(composer.Compose(QStringLiteral("Sharing"), composed));
    EXPECT_EQ(composed, sharing);
}

TEST_F(Composer, SavedCompositionsArePngOrJpegAtQualityOneHundred)
{
    Show(LoadCube(), false);
    ScreenshotComposer composer(SettingsStore::Instance(), &mesh());
    const QString png = QString::fromStdString(folder.File("sharing.png"));
    const QString jpg = QString::fromStdString(folder.File("sharing.jpg"));
    ASSERT_TRUE(composer.SaveComposition(QStringLiteral("Sharing"), png));
    ASSERT_TRUE(composer.SaveComposition(QStringLiteral("Sharing"), jpg));
    // The first bytes show the real format, so these checks prove that the file extension chose
    // the encoder.
    EXPECT_TRUE(ReadBytes(png).startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(ReadBytes(jpg).startsWith("\xff\xd8\xff"));

    // Composed again with the same mesh and camera, which has to give the same picture. PNG is
    // lossless and must match it exactly; JPEG is compared at three points with a tolerance of 6.
    QImage composed;
    ASSERT_TRUE(composer.Compose(QStringLiteral("Sharing"), composed));
    const QImage readPng(png), readJpg(jpg);
    ASSERT_EQ(readPng.size(), sharing.size());
    EXPECT_EQ(readPng.convertToFormat(QImage::Format_RGBA8888), composed);
    ASSERT_EQ(readJpg.size(), sharing.size());
    // One point lies outside both regions, one in the left region and one in the right.
    for (const QPoint& p : {QPoint(5, 5), QPoint(500, 700), QPoint(1500, 600)})
        EXPECT_TRUE(Near(readJpg.pixelColor(p), composed.pixelColor(p), 6));

    // ImageMagick estimates the quality from the file's quantisation tables.
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    // Without the tool the test ends here as passed, not skipped, because the checks above have
    // already run.
    if (identify.isEmpty())
        return;
    QProcess process;
    process.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %Q"), jpg});
    // A tool that does not finish within 30 seconds fails the test instead of blocking the run.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), QStringLiteral("JPEG 100"));
}

} // namespace
