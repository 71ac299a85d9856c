#include "FileStreamTestSupport.h"

#include "Sources/Utils/FileStream/RecAdditionalFile.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace filestreamtest;

namespace {

class AdditionalFile : public InTempFolder
{
};

} // namespace

TEST_F(AdditionalFile, SavesDeviceByDeviceAndLoadsBack)
{
    RecAdditionalFile index;
    index.SetDeviceCount(2);
    index.AddNextEntry(1, 0, 500);
    index.AddNextEntry(0, 0, 100);
    index.AddNextEntry(0, 1, 300);
    index.SetFileName("v.3dvideo_additional");
    ASSERT_TRUE(index.SaveEntries());
    EXPECT_EQ(index.NextSequence(), 0);
    EXPECT_EQ(QFileInfo(Path("v.3dvideo_additional")).size(), 60);
    const QJsonObject parsed = ReadWithPython({QStringLiteral("additional"), Path("v.3dvideo_additional")});
    EXPECT_EQ(parsed["entries"].toArray(),
              (QJsonArray{QJsonArray{1, 0, 0, 100}, QJsonArray{2, 0, 1, 300}, QJsonArray{0, 1, 0, 500}}));

    RecAdditionalFile loaded;
    loaded.SetDeviceCount(2);
    loaded.SetFileName("v.3dvideo_additional");
    ASSERT_TRUE(loaded.LoadEntries());
    EXPECT_EQ(loaded.GetPosition(0, 1), 300);
    EXPECT_EQ(loaded.GetPosition(1, 0), 500);
}

TEST_F(AdditionalFile, PartialAndForeignEntriesAreDropped)
{
    RecAdditionalFile index;
    index.SetDeviceCount(2);
    index.AddEntry(0, 0, 0, 7);
    index.AddEntry(1, 1, 0, 9);
    index.AddEntry(2, 1, 1, 11);
    index.SetFileName("x_additional");
    ASSERT_TRUE(index.SaveEntries());
    WriteBytes(Path("x_additional"), FileBytes(Path("x_additional")).left(50));
    ASSERT_TRUE(index.LoadEntries());
    EXPECT_EQ(index.Entries(0).size(), 1u);
    EXPECT_EQ(index.Entries(1).size(), 1u);

    // Device 5 of a two-device video is left out.
    RecAdditionalFile wide;
    wide.SetDeviceCount(6);
    wide.AddEntry(0, 5, 0, 1);
    wide.SetFileName("x_additional");
    ASSERT_TRUE(wide.SaveEntries());
    index.SetDeviceCount(2);
    ASSERT_TRUE(index.LoadEntries());
    EXPECT_TRUE(index.Entries(0).empty());
    EXPECT_TRUE(index.Entries(1).empty());
}

TEST_F(AdditionalFile, RefusalsCarryTheirMessages)
{
    struct Case
    {
        const char* name;
        int devices;
        const char* message;
    } cases[] = {
        {"", 1, "No additional file name specified"},
        {"absent_additional", 0, "No device data loaded to additional file"},
        {"absent_additional", 1, "Additional file not found while reading"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        RecAdditionalFile index;
        index.SetDeviceCount(c.devices);
        index.SetFileName(c.name);
        EXPECT_FALSE(index.LoadEntries()) << c.message;
        EXPECT_TRUE(log.Has(c.message)) << c.message;
    }
    LogCapture log;
    RecAdditionalFile index;
    index.SetDeviceCount(1);
    index.AddNextEntry(0, 0, 40);
    index.AddNextEntry(0, 1, 80);
    EXPECT_EQ(index.GetPosition(0, 2), -1);
    EXPECT_TRUE(log.Has("No frameId = 2 in additional file info"));
    EXPECT_EQ(index.GetPosition(3, 0), -1);
    EXPECT_TRUE(log.Has("No deviceId = 3 in additional file info"));
}

TEST_F(AdditionalFile, ShotNamesWriteNothing)
{
    RecAdditionalFile index;
    index.SetDeviceCount(1);
    index.AddNextEntry(0, 0, 1);
    index.SetFileName("Shots\\x.rbv_additional");
    EXPECT_TRUE(index.SaveEntries());
    EXPECT_TRUE(index.SaveEntryRange(0, 0, "y.rbv_additional"));
    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
}

TEST_F(AdditionalFile, RangeStopsAtTheFirstShortDevice)
{
    RecAdditionalFile index;
    index.SetDeviceCount(2);
    index.AddNextEntry(0, 0, 64);
    LogCapture log;
    EXPECT_FALSE(index.SaveEntryRange(0, 0, "range_additional"));
    EXPECT_TRUE(log.Has("Range start position is out of additional file data range"));
    const QByteArray bytes = FileBytes(Path("range_additional"));
    ASSERT_EQ(bytes.size(), 20);
    EXPECT_EQ(Int64At(bytes, 12), 64);

    index.AddNextEntry(1, 0, 96);
    EXPECT_FALSE(index.SaveEntryRange(0, 1, "range_additional"));
    EXPECT_TRUE(log.Has("Range end position is out of additional file data range"));
    EXPECT_TRUE(index.SaveEntryRange(0, 0, "range_additional"));
    EXPECT_EQ(QFileInfo(Path("range_additional")).size(), 40);
}

TEST_F(AdditionalFile, SequenceSurvivesClearingAndRestartsAfterSaving)
{
    RecAdditionalFile index;
    index.SetDeviceCount(1);
    index.AddNextEntry(0, 0, 1);
    index.AddNextEntry(0, 1, 2);
    index.ClearEntries();
    index.AddNextEntry(0, 2, 3);
    EXPECT_EQ(index.Entries(0).front().sequence, 2);
    index.SetFileName("seq_additional");
    ASSERT_TRUE(index.SaveEntries());
    index.AddNextEntry(0, 3, 4);
    EXPECT_EQ(index.Entries(0).back().sequence, 0);
}
