/*
 * Tests for a project made of named parts, with undo history and a file format of its own. The
 * tests keep the very part objects they gave to the builder: changing a part's text is the edit,
 * and a commit records it as a step. Undo, redo, revert and Read act the other way, writing stored
 * text back into the same objects. Static parts are written to the file but take no part in
 * history and are not restored by Read. Failure switches on the parts let the tests check that a
 * refused operation leaves history, position and contents as they were.
 */
#include "formats/session/project/Project.h"

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A part holding one text; an empty text writes nothing at all.
class TextPart : public vstreams::IStreamable
{
public:
    explicit TextPart(std::string text)
        : text(std::move(text))
    {
    }

    // Has three outcomes: failure, success with no bytes, and success with a length-prefixed text.
    // The middle one matters because Build and Write must refuse a project on account of it,
    // although the part itself reports no error.
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override
    {
        if (failWrites)
            return false;
        if (text.empty())
            return true;
        vstreams::BinaryWriter writer(stream);
        writer.WriteString(text);
        return !writer.Failed();
    }

    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override
    {
        ++reads;
        if (failReads)
            return false;
        // Reading goes into a local first, so that a failed read leaves the current text
        // untouched.
        std::string read;
        vstreams::BinaryReader reader(stream);
        reader.ReadString(read);
        if (reader.Failed())
            return false;
        text = read;
        return true;
    }

    std::string text;
    bool failWrites = false;
    bool failReads = false;
    int reads = 0;
};

// In-memory streams for one project. The byte arrays are declared before the streams because
// members are initialised in declaration order and each stream is opened on its array.
struct Streams
{
    std::shared_ptr<QByteArray> historyBytes = std::make_shared<QByteArray>();
    std::shared_ptr<QByteArray> baselineBytes = std::make_shared<QByteArray>();
    std::shared_ptr<vstreams::IStream> history = Open(historyBytes);
    std::shared_ptr<vstreams::IStream> baseline = Open(baselineBytes);

    static std::shared_ptr<vstreams::IStream> Open(std::shared_ptr<QByteArray> bytes)
    {
        auto stream = vstreams::MakeMemoryStream(std::move(bytes));
        stream->Open();
        return stream;
    }
};

// Builds the eight-byte little-endian number used throughout the file format: 1 becomes 01
// followed by seven zero bytes. The argument is signed so that damaged files can carry values such
// as -1.
QByteArray U64(int64_t value)
{
    QByteArray out(8, '\0');
    qToLittleEndian<qint64>(value, out.data());
    return out;
}

// A text is stored as its length and then its bytes, so "a0" takes 8 + 2 = 10 bytes.
QByteArray Str(const QByteArray& text)
{
    return U64(text.size()) + text;
}

class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_builder = vproject::MakeProjectBuilder();
        m_builder->AddStaticPart("info", m_info);
        // Part b is registered before a on purpose: the file layout test expects name order, which
        // registration order would not give.
        m_builder->AddTrackedPart("b", m_b);
        m_builder->AddTrackedPart("a", m_a);
        // Build takes the parts' current texts as step 0, which counts as saved. Texts set after
        // this point are edits.
        m_project = m_builder->Build("PRJ1", m_streams.history, m_streams.baseline);
        ASSERT_TRUE(m_project);
        m_history = m_project->GetHistory();
    }

    std::shared_ptr<TextPart> m_info = std::make_shared<TextPart>("static");
    std::shared_ptr<TextPart> m_a = std::make_shared<TextPart>("a0");
    std::shared_ptr<TextPart> m_b = std::make_shared<TextPart>("b0");
    Streams m_streams;
    std::shared_ptr<vproject::IProjectBuilder> m_builder;
    std::shared_ptr<vproject::IProject> m_project;
    std::shared_ptr<vproject::IHistory> m_history;
};

// A project needs at least one tracked part that writes something. A static part alone is not
// enough, and neither is a tracked part that writes no bytes.
TEST(ProjectBuildTest, NoTrackedBytesCannotBuild)
{
    for (bool withEmptyPart : {false, true}) {
        auto builder = vproject::MakeProjectBuilder();
        builder->AddStaticPart("info", std::make_shared<TextPart>("x"));
        if (withEmptyPart)
            builder->AddTrackedPart("empty", std::make_shared<TextPart>(""));
        Streams streams;
        EXPECT_FALSE(builder->Build("M", streams.history, streams.baseline));
    }
}

TEST_F(ProjectTest, StepsAndSavedFlag)
{
    EXPECT_TRUE(m_project->IsSaved());
    EXPECT_EQ(m_history->GetStepCount(), 1u);
    EXPECT_FALSE(m_history->CanUndo());
    EXPECT_FALSE(m_history->CanRedo());
    EXPECT_FALSE(m_history->RevertToSaved()); // already saved
    EXPECT_TRUE(m_history->GoToStep(0));
    EXPECT_FALSE(m_history->GoToStep(1));

    m_a->text = "a1";
    ASSERT_TRUE(m_project->CommitPart("a"));
    EXPECT_FALSE(m_project->IsSaved());
    ASSERT_TRUE(m_project->MarkSaved());
    // Undo then Redo comes back to the saved step.
    ASSERT_TRUE(m_history->Undo());
    EXPECT_EQ(m_a->text, "a0");
    EXPECT_FALSE(m_project->IsSaved());
    ASSERT_TRUE(m_history->Redo());
    EXPECT_EQ(m_a->text, "a1");
    EXPECT_TRUE(m_project->IsSaved());

    // A commit forgets the saved step, even when undone again.
    m_b->text = "b2";
    // Undoing this commit returns to the step that was marked as saved, with the same texts, yet
    // IsSaved stays false. The flag is therefore not a comparison of contents.
    ASSERT_TRUE(m_project->CommitPart("b"));
    ASSERT_TRUE(m_history->Undo());
    EXPECT_EQ(m_b->text, "b0");
    EXPECT_EQ(m_a->text, "a1");
    EXPECT_FALSE(m_project->IsSaved());

    // A commit after Undo drops the undone step, written over in the stream.
    const int64_t sizeBefore = m_history->GetHistorySize();
    m_a->text = "a3";
    ASSERT_TRUE(m_project->CommitPart("a"));
    EXPECT_EQ(m_history->GetStepCount(), 3u);
    EXPECT_FALSE(m_history->CanRedo());
    EXPECT_EQ(m_history->GetHistorySize(), sizeBefore);
    ASSERT_TRUE(m_history->GoToStep(0));
    EXPECT_EQ(m_a->text, "a0");
    EXPECT_EQ(m_b->text, "b0");
}

TEST_F(ProjectTest, RevertToSaved)
{
    m_a->text = "changed";
    ASSERT_TRUE(m_project->CommitPart("a"));
    ASSERT_TRUE(m_history->CanRevertToSaved());
    // Reverting adds a step instead of moving back: initial, changed and reverted make three. That
    // is why Undo afterwards brings back the changed text.
    ASSERT_TRUE(m_history->RevertToSaved());
    EXPECT_EQ(m_a->text, "a0");
    EXPECT_TRUE(m_project->IsSaved());
    EXPECT_EQ(m_history->GetStepCount(), 3u);
    ASSERT_TRUE(m_history->Undo());
    EXPECT_EQ(m_a->text, "changed");
    ASSERT_TRUE(m_history->Redo());
    EXPECT_TRUE(m_project->IsSaved());
}

TEST_F(ProjectTest, FailuresLeaveTheHistoryAlone)
{
    m_a->text = "a1";
    ASSERT_TRUE(m_project->CommitPart("a"));
    // Remembered to show that a refused commit leaves the history stream where the next step
    // belongs.
    const int64_t position = m_streams.history->Position();
    m_b->failWrites = true;
    EXPECT_FALSE(m_project->CommitPart("b"));
    EXPECT_FALSE(m_project->Commit({"nobody"})); // nothing written
    EXPECT_EQ(m_history->GetStepCount(), 2u);
    EXPECT_EQ(m_streams.history->Position(), position);

    // Undo has to read the earlier text back into a. When that fails the current step stays 1, so
    // history and parts do not drift apart.
    m_a->failReads = true;
    EXPECT_FALSE(m_history->Undo());
    EXPECT_EQ(m_history->GetCurrentStep(), 1u);
    EXPECT_FALSE(m_history->RevertToSaved());
    EXPECT_FALSE(m_project->IsSaved());

    m_a->failReads = false;
    // Part b has refused writes since the commit above. After a failed MarkSaved no saved state is
    // on offer for reverting.
    EXPECT_FALSE(m_project->MarkSaved()); // b refuses to write
    EXPECT_FALSE(m_history->CanRevertToSaved());
}

TEST_F(ProjectTest, FileLayoutAndReadBack)
{
    auto fileBytes = std::make_shared<QByteArray>();
    auto file = Streams::Open(fileBytes);
    ASSERT_TRUE(m_project->Write(file));

    // Static parts first, then tracked ones, each in name order.
    QByteArray expected = QByteArray("PRJ1") + U64(1) + U64(2);
    // Adds one entry: name, absolute data offset, data length, data. The 16 skips the offset and
    // length fields. For "info" the header takes 4 + 8 + 8 = 20 bytes and the name 12, so the data
    // starts at 32 + 16 = 48.
    auto entry = [&expected](const QByteArray& name, const QByteArray& data) {
        expected += Str(name);
        const int64_t offset = expected.size() + 16;
        expected += U64(offset) + U64(data.size()) + data;
    };
    entry("info", Str("static"));
    entry("a", Str("a0"));
    entry("b", Str("b0"));
    EXPECT_EQ(fileBytes->toHex(), expected.toHex());

    m_a->text = "other";
    m_info->text = "not restored";
    // Write leaves the stream behind the last entry, so it must be rewound before reading.
    file->Seek(0);
    ASSERT_TRUE(m_project->Read(file));
    EXPECT_EQ(m_a->text, "a0");
    EXPECT_EQ(m_info->text, "not restored");
}

TEST_F(ProjectTest, DamagedFilesAreRefused)
{
    const QByteArray head = QByteArray("PRJ1");
    // One entry appended to `file`, its offset pointing right after its header.
    auto entry = [](QByteArray file, const QByteArray& name, const QByteArray& data, int64_t length = -1,
                    int64_t offset = INT64_MIN) {
        file += Str(name);
        const int64_t at = file.size() + 16;
        return file + U64(offset != INT64_MIN ? offset : at) + U64(length >= 0 ? length : data.size()) + data;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool reads;
    };
    // Entries with an unknown or a static name are skipped and "a" is still read. The counts -1
    // and 2 add up to a plausible 1, so each has to be checked by itself. The cut name announces
    // 1000 bytes and supplies one.
    const std::vector<Case> cases = {
        {"unknownSkipped", entry(entry(head + U64(0) + U64(2), "zzz", "q"), "a", Str("zz")), true},
        {"staticNameSkipped", entry(entry(head + U64(1) + U64(1), "info", Str("s")), "a", Str("zz")), true},
        {"lengthZero", entry(head + U64(0) + U64(1), "a", Str("zz"), 0), false},
        {"negativeOffset", entry(head + U64(0) + U64(1), "a", Str("zz"), -1, -5), false},
        {"otherMagic", entry(QByteArray("PRJ2") + U64(0) + U64(1), "a", Str("zz")), false},
        {"hugeCount", entry(head + U64(0) + U64(INT64_MAX), "a", Str("zz")), false},
        {"countsOverflow", entry(head + U64(-1) + U64(2), "a", Str("zz")), false},
        {"lengthPastEnd", entry(head + U64(0) + U64(1), "a", Str("zz"), 1 << 20), false},
        {"cutName", head + U64(0) + U64(1) + U64(1000) + "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_a->text = "kept";
        auto file = Streams::Open(std::make_shared<QByteArray>(c.bytes));
        EXPECT_EQ(m_project->Read(file), c.reads);
        EXPECT_EQ(m_a->text, c.reads ? "zz" : "kept");
        if (!c.reads) {
            // A refused file leaves the stream at its start, as well as the part unchanged.
            EXPECT_EQ(file->Position(), 0);
        }
    }
}

TEST_F(ProjectTest, WriteRefusesAnEmptyPart)
{
    auto fileBytes = std::make_shared<QByteArray>();
    auto file = Streams::Open(fileBytes);
    // A cleared text makes the static part write no bytes. The whole file is then refused and the
    // position stays at 0.
    m_info->text.clear();
    EXPECT_FALSE(m_project->Write(file));
    EXPECT_EQ(file->Position(), 0);
}

} // namespace
