/*
 * Checks the strings, colours and ring data built from slice records and plain numbers. The
 * expected lines are written out in full, including the trailing tabs: two after a value and three
 * after a failed measurement. One group repeats its lines under several default locales, and one
 * test installs the Russian catalogue. The others feed records made by `Measured` into `BodyLines`
 * and `BodyRings`. Positions matter there: record i becomes line i + 2, after the empty line and
 * the height, but ring i.
 */
#include "screens/showmesh/measurementtexts/MeasurementTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include <limits>

using namespace measuretext;

namespace {

// Every text is the same whatever the user's locale writes for numbers.
class MeasurementTexts : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    // The default locale belongs to the whole process, so leaving it set would carry the last
    // parameter into later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(MeasurementTexts, BodyDimensionAndCountLinesHaveTheirFixedForm)
{
    // Input is in metres: 0.8 gives 80.00 cm, and 80 / 2.54 gives 31.496 inch.
    EXPECT_EQ(BodyLine("Waist", 0.8), "Waist: 80.00 cm/31.496 inch\t\t");
    EXPECT_EQ(BodyLine("Height", 1.75), "Height: 175.00 cm/68.898 inch\t\t");
    // The box of a mesh is single precision; the millimetres are cut, the
    // inches keep the fraction.
    EXPECT_EQ(DimensionLine(Length(), double(0.1234f)), "Length = 123 mm/4.858 inch\t\t");
    // Widened to double, 0.2f lies slightly above 0.2, so cutting gives 200 and not 199.
    EXPECT_EQ(DimensionLine(Width(), double(0.2f)), "Width = 200 mm/7.874 inch\t\t");
    EXPECT_EQ(DimensionLine(Height(), double(0.3f)), "Height = 300 mm/11.811 inch\t\t");
    // 0.9999 mm is cut to 0, where rounding would give 1; the inches still show 0.039.
    EXPECT_EQ(DimensionLine(Length(), 0.0009999), "Length = 0 mm/0.039 inch\t\t");
    EXPECT_EQ(CountLine(12, 24), "Triangles: 12 Vertices: 24\t\t");
    // Seven digits would reveal group separators, such as the dots a German locale puts in.
    EXPECT_EQ(CountLine(1234567, 7654321), "Triangles: 1234567 Vertices: 7654321\t\t");
}

INSTANTIATE_TEST_SUITE_P(Locales, MeasurementTexts,
                         ::testing::Values(QLocale::C, QLocale::German, QLocale::Russian, QLocale::Arabic));

// The lines the mesh result screen draws over the model speak the
// catalogue's language, their units too.
TEST(MeasurementTextsLanguage, TheLinesAndTheirUnitsAreInTheCataloguesLanguage)
{
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/ru.qm")));
    QCoreApplication::installTranslator(&russian);
    const QString dimension = DimensionLine(Length(), double(0.3f));
    const QString body = BodyLines({SliceRecord()}, 1.75)[1].text;
    const QString failed = BodyLines({SliceRecord()}, 1.75)[2].text;
    QCoreApplication::removeTranslator(&russian);
    EXPECT_EQ(dimension, QString::fromUtf8("Длина = 300 мм/11.811 дюйм.\t\t"));
    EXPECT_EQ(body, QString::fromUtf8("Высота: 175.00 см/68.898 дюйм.\t\t"));
    EXPECT_EQ(failed, QString::fromUtf8("Шея: невозможно вычислить\t\t\t"));
}

// Builds a record with a single piece; its girth, centre and extent sit at the same index of three
// parallel lists.
SliceRecord Measured(double girth, QVector3D centre = {}, QVector3D extent = {})
{
    SliceRecord record;
    record.girths = {girth};
    record.centres = {centre};
    record.extents = {extent};
    return record;
}

TEST(BodyLines, StartWithABlackEmptyLineThenTheRedHeightAndElevenMeasurements)
{
    QVector<SliceRecord> contours;
    // Each girth differs, from 0.1 to 1.1 m, so two swapped measurements would show.
    for (int i = 0; i < kBodyMeasurementCount; ++i)
        contours << Measured(0.1 * (i + 1));
    const QVector<OverlayLine> lines = BodyLines(contours, 1.75);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0].text, QString());
    EXPECT_EQ(lines[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(lines[1].text, "Height: 175.00 cm/68.898 inch\t\t");
    EXPECT_EQ(lines[1].colour, QColor(255, 0, 0));
    const char* names[] = {"Neck",  "Shoulders", "Chest",    "Left arm",  "Right arm",  "Waist",
                           "Hips", "Left leg",  "Right leg", "Left wrist", "Right wrist"};
    const QColor colours[] = {{255, 128, 0}, {255, 255, 0}, {0, 255, 0},   {0, 192, 255}, {0, 192, 255}, {0, 0, 255},
                              {128, 0, 255}, {255, 0, 255}, {255, 0, 255}, {255, 128, 128}, {255, 128, 128}};
    for (int i = 0; i < kBodyMeasurementCount; ++i) {
        EXPECT_EQ(lines[i + 2].text, BodyLine(names[i], 0.1 * (i + 1))) << i;
        EXPECT_EQ(lines[i + 2].colour, colours[i]) << i;
        EXPECT_EQ(lines[i + 2].colour.alpha(), 255) << i;
    }
    EXPECT_EQ(lines[7].text, "Waist: 60.00 cm/23.622 inch\t\t");
}

TEST(BodyLines, AFailedNonFiniteOrMissingMeasurementCannotBeCalculated)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double neck : {0.0, nan, inf, -inf}) {
        // The 0.0 entry only selects the failure record; the other three become records whose
        // girth is not finite.
        QVector<SliceRecord> contours{neck == 0.0 ? SliceRecord::Failure() : Measured(neck)};
        const QVector<OverlayLine> lines = BodyLines(contours, 1.8);
        ASSERT_EQ(lines.size(), 13);
        EXPECT_EQ(lines[2].text, "Neck: Can't calculate\t\t\t") << neck;
        EXPECT_EQ(lines[2].colour, QColor(255, 128, 0));
        // The engine returned nothing for the others.
        EXPECT_EQ(lines[12].text, "Right wrist: Can't calculate\t\t\t");
    }
    // A tiny girth is still a measurement.
    EXPECT_EQ(BodyLines({Measured(1e-9)}, 0)[2].text, "Neck: 0.00 cm/0.000 inch\t\t");
}

TEST(BodyRings, TakeTheFirstPieceInTheDisplayFrameWithTheMeasurementsLook)
{
    QVector<SliceRecord> contours;
    for (int i = 0; i < kBodyMeasurementCount; ++i)
        contours << Measured(0.5, QVector3D(0.1f * i, 1.0f + i, 0.02f), QVector3D(0.3f, 0.01f, 0.2f + i));
    // Replaced after the loop, so the failure takes index 0 without shifting the other records.
    contours[0] = SliceRecord::Failure();
    const Rings rings = BodyRings(contours);
    ASSERT_EQ(rings.sizes.size(), 11u);
    ASSERT_EQ(rings.centres.size(), 11u);
    ASSERT_EQ(rings.colours.size(), 11u);
    ASSERT_EQ(rings.kinds.size(), 11u);
    // A failed measurement keeps its place with a zero ring at the origin.
    EXPECT_EQ(rings.sizes[0], QVector3D());
    EXPECT_EQ(rings.centres[0], QVector3D());
    for (int i = 1; i < kBodyMeasurementCount; ++i) {
        // The display frame negates y and z: for i = 2, a centre of (0.2, 3, 0.02) becomes (0.2,
        // -3, -0.02), while the sizes keep their signs.
        EXPECT_EQ(rings.centres[size_t(i)], QVector3D(0.1f * i, -(1.0f + i), -0.02f)) << i;
        EXPECT_EQ(rings.sizes[size_t(i)], QVector3D(0.3f, 0.01f, 0.2f + i)) << i;
    }
    // Only the left arm, index 3, and the right arm, index 4, have kinds of their own.
    EXPECT_EQ(rings.kinds, (std::vector<int>{0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}));
    // Ring colours are not the line colours divided by 255: 192 / 255 would be about 0.753.
    EXPECT_EQ(rings.colours[3], QVector4D(0.0f, 0.75f, 1.0f, 1.0f));
    EXPECT_EQ(rings.colours[6], QVector4D(0.5f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(BodyRings({}).sizes.empty());
}

} // namespace
