/*
 * Loads SVG fixtures through the pixmap and icon loaders and checks the pixel size, the device
 * pixel ratio and the colours drawn. Sizes follow from the screen's ratio, so the direct tests
 * expect ratio 1.0 and the others run again in child processes with a scale factor set. Sources
 * that cannot be read or drawn must give null pixmaps. The last test covers the functions that
 * switch off focus rectangles.
 */
#include "widgets/icons/FocusRects.h"
#include "widgets/icons/SvgLoading.h"

#include "tests/support/TempDir.h"
#include "tests/widgets/support/ChildTest.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// VELMORA_TEST_DATA_DIR must be defined by the build as a string literal, since it is joined to
// the path at compile time.
QString Fixture(const char* name)
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/widgets/icons/") + QString::fromLatin1(name);
}

QColor Centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Asks for a size the icon itself reports, so that the picture comes back as it was stored and its
// centre colour can be compared exactly. An icon without pictures gives a null pixmap, which
// Centre cannot sample.
QPixmap IconImage(const QIcon& icon, QIcon::Mode mode)
{
    const QList<QSize> sizes = icon.availableSizes(mode);
    return sizes.isEmpty() ? QPixmap() : icon.pixmap(sizes.first(), mode);
}

TEST(SvgPixelSize, RoundsTheRatioStepThenTheOversize)
{
    // The size is multiplied by the ratio and rounded, then by 1.1 and rounded again. For 16 at
    // 1.25 that is 20, then 22.
    EXPECT_EQ(SvgPixelSize(QSize(20, 20), 1.0), QSize(22, 22));
    EXPECT_EQ(SvgPixelSize(QSize(20, 20), 1.5), QSize(33, 33));
    EXPECT_EQ(SvgPixelSize(QSize(16, 16), 1.25), QSize(22, 22));
    // 20 x 1.25 = 25, 25 x 1.1 = 27.5 rounds up.
    EXPECT_EQ(SvgPixelSize(QSize(20, 10), 1.25), QSize(28, 14));
}

TEST(LoadSvgPixmap, DefaultSizeAndRequestedSize)
{
    // The sizes below hold at ratio 1.0 only, so a differently scaled screen stops the test here
    // with a clear cause.
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    // An empty QSize asks for the drawing's own size, 20 x 20, which becomes 22 x 22.
    const QPixmap natural = LoadSvgPixmap(Fixture("square20.svg"), QSize());
    EXPECT_EQ(natural.size(), QSize(22, 22));
    EXPECT_EQ(natural.devicePixelRatio(), 1.0);
    const QPixmap requested = LoadSvgPixmap(Fixture("two_shapes.svg"), QSize(40, 8));
    // 40 x 1.1 = 44, and 8 x 1.1 = 8.8 rounds to 9. The two sides are handled separately, so the
    // drawing's proportions are not kept.
    EXPECT_EQ(requested.size(), QSize(44, 9));
    // Stretched over the whole pixmap: the left half is the red square.
    EXPECT_EQ(requested.toImage().pixelColor(5, 4), QColor(255, 0, 0));
    EXPECT_EQ(Centre(natural), QColor(0, 0, 0));
}

TEST(LoadSvgPixmap, ProgramIconsAreCompiledIn)
{
    // These resource paths must be linked into the test program. The last one has no file
    // extension, so the loader cannot depend on one.
    for (const char* path : {":/Revidovuz/icons/grey/common/save.svg", ":/Revidovuz/icons/grey/arrows/up.svg",
                             ":/Revidovuz/icons/grey/checkboxes/chb_checked.svg", ":/logo/windowicon"}) {
        EXPECT_FALSE(LoadSvgPixmap(QString::fromLatin1(path), QSize(16, 16)).isNull()) << path;
    }
}

TEST(SvgLoaders, UnreadableOrBrokenSourcesGiveNullPixmaps)
{
    for (const char* name : {"missing.svg", "empty.svg", "not_svg.svg", "truncated.svg"}) {
        const QString path = Fixture(name);
        EXPECT_TRUE(LoadSvgPixmap(path, QSize(16, 16)).isNull()) << name;
        EXPECT_TRUE(LoadRecoloredSvgPixmap(path, Qt::red, QSize(16, 16)).isNull()) << name;
        EXPECT_TRUE(LoadRecoloredScaledSvgPixmap(path, Qt::red, 0.5f, QSize(16, 16)).isNull()) << name;
        EXPECT_TRUE(LoadScaledSvgPixmap(path, 0.5f, QSize()).isNull()) << name;
    }
    // The icon loader does not put a null pixmap into the icon: it has no sizes at all.
    EXPECT_TRUE(LoadSvgIcon(Fixture("missing.svg"), 0.5f, QSize()).availableSizes().isEmpty());
    EXPECT_TRUE(ReadFileBytes(Fixture("missing.svg")).isEmpty());
}

TEST(SvgLoaders, RewrittenColoursAreDrawn)
{
    EXPECT_EQ(Centre(LoadRecoloredSvgPixmap(Fixture("square20.svg"), QColor(0, 128, 255), QSize())),
              QColor(0, 128, 255));
    // The fixture is black, so a factor of 0.5 lightens it to 128; the recoloured one below is
    // first painted (200, 100, 40) and then halved.
    EXPECT_EQ(Centre(LoadScaledSvgPixmap(Fixture("square20.svg"), 0.5f, QSize())), QColor(128, 128, 128));
    EXPECT_EQ(Centre(LoadRecoloredScaledSvgPixmap(Fixture("square20.svg"), QColor(200, 100, 40), 0.5f, QSize())),
              QColor(100, 50, 20));
}

TEST(SvgLoaders, SvgTheRewriterRefusesIsDrawnUnchanged)
{
    // Deeper than tinyxml2 nests, but a valid SVG for Qt's renderer.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    // The groups draw nothing themselves; they only push the rectangle 120 levels down.
    for (int i = 0; i < 120; ++i)
        svg += "<g>";
    svg += "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>";
    for (int i = 0; i < 120; ++i)
        svg += "</g>";
    svg += "</svg>";
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("deep.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    // The QFile object lives on to the end of the test, so without this call the bytes could still
    // sit in its buffer when the loader opens the path.
    file.close();
    // Red instead of blue shows that the original bytes were drawn after the recolouring was
    // refused.
    EXPECT_EQ(Centre(LoadRecoloredSvgPixmap(path, Qt::blue, QSize())), QColor(255, 0, 0));
}

TEST(SvgIcons, DisabledImageIsTheDimmedDrawing)
{
    const QIcon icon = LoadSvgIcon(Fixture("square20.svg"), 0.5f, QSize());
    EXPECT_EQ(Centre(IconImage(icon, QIcon::Normal)), QColor(0, 0, 0));
    // Black shapes turn mid grey at factor 0.5.
    EXPECT_EQ(Centre(IconImage(icon, QIcon::Disabled)), QColor(128, 128, 128));

    // This loader takes one colour for each mode, so the disabled picture is green and not a
    // dimmed red.
    const QIcon recolored = LoadRecoloredSvgIcon(Fixture("square20.svg"), Qt::red, Qt::green, QSize(10, 10));
    EXPECT_EQ(Centre(IconImage(recolored, QIcon::Normal)), QColor(255, 0, 0));
    EXPECT_EQ(Centre(IconImage(recolored, QIcon::Disabled)), QColor(0, 255, 0));

    const QIcon scaled = LoadRecoloredScaledSvgIcon(Fixture("square20.svg"), QColor(200, 100, 40), 0.5f, QSize());
    EXPECT_EQ(Centre(IconImage(scaled, QIcon::Normal)), QColor(200, 100, 40));
    EXPECT_EQ(Centre(IconImage(scaled, QIcon::Disabled)), QColor(100, 50, 20));
}

// Pixel sizes at the ratios of common monitors. The ratio is the primary
// screen's, fixed when the application starts, so each runs in a child.
class SvgAtScreenRatio : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SvgAtScreenRatio, FollowsThePrimaryScreen)
{
    QProcessEnvironment environment;
    // Qt reads this variable when the application object is created, so setting it in the running
    // process would come too late. The second variable tells the child which ratio to expect and
    // also lets its test run.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam()));
    environment.insert(QStringLiteral("VELMORA_TEST_SVG_RATIO"), QString::fromLatin1(GetParam()));
    velmoratest::ExpectChildPassed(velmoratest::RunChildTest(QStringLiteral("SvgRatioChild.*"), environment));
}

INSTANTIATE_TEST_SUITE_P(Ratios, SvgAtScreenRatio, ::testing::Values("1", "1.25", "1.5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // A test name cannot contain a dot, so "1.25" becomes "Ratio1_25".
                             return "Ratio" + QString::fromLatin1(info.param).replace('.', '_').toStdString();
                         });

TEST(SvgRatioChild, PixelSizesAtThisRatio)
{
    // In a normal run the variable is not set and the test skips itself. Its suite name must match
    // the filter that the parent passes.
    const QByteArray ratioText = qgetenv("VELMORA_TEST_SVG_RATIO");
    if (ratioText.isEmpty())
        GTEST_SKIP() << "runs as the child of SvgAtScreenRatio";
    const qreal ratio = ratioText.toDouble();
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), ratio);

    struct Expected
    {
        QSize natural;   // the 20 x 20 SVG at its default size
        QSize requested; // a 16 x 16 request
    };
    // At 1.25, 20 gives 25 and then 27.5, rounded to 28; at 1.5, 16 gives 24 and then 26.4,
    // rounded to 26. The last branch takes any other ratio as 1.5, so a new value in the list
    // above needs its own row here.
    const Expected expected = ratio == 1.0    ? Expected{QSize(22, 22), QSize(18, 18)}
                              : ratio == 1.25 ? Expected{QSize(28, 28), QSize(22, 22)}
                                              : Expected{QSize(33, 33), QSize(26, 26)};
    const QPixmap natural = LoadSvgPixmap(Fixture("square20.svg"), QSize());
    EXPECT_EQ(natural.size(), expected.natural);
    EXPECT_DOUBLE_EQ(natural.devicePixelRatio(), ratio);
    const QPixmap requested = LoadRecoloredSvgPixmap(Fixture("square20.svg"), Qt::red, QSize(16, 16));
    EXPECT_EQ(requested.size(), expected.requested);
    EXPECT_DOUBLE_EQ(requested.devicePixelRatio(), ratio);
}

TEST(DisableFocusRects, ClearsTheAttributeOnTheWholeTree)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* inner = new QWidget;
    // The layout is installed on top, so adding inner makes it a child of top. Together with the
    // label this gives a tree three levels deep.
    layout->addWidget(inner);
    auto* label = new QLabel(inner);
    // The attribute is switched on explicitly, so a widget found without it later was really
    // changed by the calls below.
    for (QWidget* w : {&top, inner, static_cast<QWidget*>(label)})
        w->setAttribute(Qt::WA_MacShowFocusRect, true);

    // The singular function touches just the given widget, neither its parent nor its child.
    DisableFocusRect(inner);
    EXPECT_TRUE(top.testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_FALSE(inner->testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_TRUE(label->testAttribute(Qt::WA_MacShowFocusRect));

    DisableFocusRects(&top);
    for (QWidget* w : {&top, inner, static_cast<QWidget*>(label)})
        EXPECT_FALSE(w->testAttribute(Qt::WA_MacShowFocusRect));
    // Null is allowed for both functions and must do nothing.
    DisableFocusRects(nullptr);
    DisableFocusRect(nullptr);
}

} // namespace
