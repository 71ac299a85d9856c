// The presets documents: the two built into the program hold the export
// dialogs' tables, a bare document falls back to its defaults, and a
// document that cannot be read is shown to the user as a translated error.
#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Line
{
    QString text;
    bool error;
};

// The list lives inside the function, so it is built on first use and is ready whenever the
// listener is called.
std::vector<Line>& Lines()
{
    static std::vector<Line> lines;
    return lines;
}

void Record(const QString& text, bool error)
{
    Lines().push_back({text, error});
}

class DimensionPresetsFile : public ::testing::Test
{
protected:
    // The static local makes the registration run once per process, even if the suite is set up
    // again in a repeated run. A second registration would record each line twice and break the
    // counts below.
    static void SetUpTestSuite()
    {
        static const bool listening = [] {
            LogHub::AddLogListener(&Record);
            return true;
        }();
        (void)listening;
    }
    // The list is shared by the tests of this suite, so each one starts by emptying it.
    void SetUp() override { Lines().clear(); }

    // Each call overwrites the same file, so a path from an earlier call shows the newer content.
    // The file is closed when the function returns, which puts the bytes on disc before the reader
    // opens it.
    QString Document(const QByteArray& content)
    {
        const QString path = QString::fromStdString(m_dir.File("presets.json"));
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    velmoratest::TempDir m_dir;
};

void ExpectPresets(const DimensionPresets& read, int defaultIndex, const std::vector<DimensionPreset>& expected)
{
    EXPECT_EQ(read.defaultIndex, defaultIndex);
    // Fatal, because the loop below indexes the presets that were read by the expected count. It
    // leaves just this helper, and the calling test goes on.
    ASSERT_EQ(read.presets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.presets[i].displayName, expected[i].displayName) << i;
        EXPECT_EQ(read.presets[i].width, expected[i].width) << i;
        EXPECT_EQ(read.presets[i].height, expected[i].height) << i;
    }
}

TEST_F(DimensionPresetsFile, TheBuiltInDocumentsHoldTheExportTables)
{
    ExpectPresets(ReadDimensionPresets(QLatin1String(kPhotoExportPresetsResource)), 0,
                  {{QStringLiteral("1920x1080"), 1920, 1080},
                   {QStringLiteral("1024x1024"), 1024, 1024},
                   {QStringLiteral("2048x2048"), 2048, 2048},
                   {QStringLiteral("3840x2160"), 3840, 2160}});
    // Default index 1 counts from zero, so the video dialog starts on Instagram, 1080 by 1080, and
    // not on the first entry.
    ExpectPresets(ReadDimensionPresets(QLatin1String(kVideoExportPresetsResource)), 1,
                  {{QStringLiteral("Facebook"), 1280, 720},
                   {QStringLiteral("Instagram"), 1080, 1080},
                   {QStringLiteral("Twitter"), 1920, 1200},
                   {QStringLiteral("LinkedIn"), 1920, 1080},
                   {QStringLiteral("Amazon"), 1920, 1080},
                   {QStringLiteral("1920x1920"), 1920, 1920}});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(DimensionPresetsFile, MissingKeysGiveZeroAndEmptyAndBadJsonIsTheEmptyObject)
{
    // The 3 is not an object, yet it still takes a place in the list as an empty preset, just as
    // {} does. Positions therefore stay as in the document, which matters because the default is
    // given by index.
    ExpectPresets(ReadDimensionPresets(Document(R"({"presets": [{"displayName": "A", "width": 640}, 3, {}]})")), 0,
                  {{QStringLiteral("A"), 640, 0}, {QString(), 0, 0}, {QString(), 0, 0}});
    // The text is cut short after the index was given, but no part of it is used: the result has
    // index 0, not 2, and no presets.
    ExpectPresets(ReadDimensionPresets(Document(R"({"defaultIndex": 2, "presets": [{"width": 1)")), 0, {});
    // Valid JSON with an array at the top is treated the same way, and the index inside it is not
    // picked up.
    ExpectPresets(ReadDimensionPresets(Document(R"([{"defaultIndex": 2}])")), 0, {});
    EXPECT_TRUE(Lines().empty()) << "only an unreadable or empty document is reported";
}

TEST_F(DimensionPresetsFile, AnUnreadableOrEmptyDocumentIsATranslatedErrorForTheUser)
{
    // Must come before the reads, because the expected messages below are the Russian ones.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const QString missing = QString::fromStdString(m_dir.File("missing.json"));
    ExpectPresets(ReadDimensionPresets(missing), 0, {});
    ExpectPresets(ReadDimensionPresets(Document(QByteArray())), 0, {});
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Lines()[0].error);
    // Only the end is compared, which leaves room for a prefix before the message. The path that
    // failed is part of the text.
    EXPECT_TRUE(Lines()[0].text.endsWith(QString::fromUtf8("Не удалось открыть файл JSON: ") + missing))
        << Lines()[0].text.toStdString();
    EXPECT_TRUE(Lines()[1].error);
    EXPECT_TRUE(Lines()[1].text.endsWith(QString::fromUtf8("Пустое содержимое JSON")))
        << Lines()[1].text.toStdString();
}

} // namespace
