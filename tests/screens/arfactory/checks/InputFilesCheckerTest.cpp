/*
 * Checks the input check for AR frames, both for a list of paths and for a zip archive, through
 * its result code, the chosen files, their positions in the input, the missing frame and the
 * extras. The list tests need only names, while the archive fixture writes small files to a
 * temporary folder and packs them with the external zip program, which must be installed. The last
 * test runs the check on a worker thread and waits for its callbacks.
 */
#include "screens/arfactory/checks/IInputFilesChecker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Names = std::vector<std::string>;

// Both ends are included and numbers are padded to three digits, so Frames("scan", 0, 2) ends with
// scan_002.png. The prefix may carry a folder.
Names Frames(const std::string& prefix, int from, int to)
{
    Names names;
    for (int n = from; n <= to; ++n)
        names.push_back(prefix + "_" + QString::number(n).rightJustified(3, QLatin1Char('0')).toStdString() + ".png");
    return names;
}

InputFilesCheckResult CheckList(const Names& files, size_t expectedCount, const std::string& prefix)
{
    const auto checker = CreateInputFilesChecker(files, expectedCount, prefix);
    EXPECT_TRUE(checker);
    // ASSERT cannot be used in a function that returns a value, so a missing checker is recorded
    // above and an empty result is returned instead of dereferencing null.
    return checker ? checker->Check() : InputFilesCheckResult();
}

// The second argument is a count, not an end: Range(1, 4) gives 1, 2, 3, 4.
std::vector<size_t> Range(size_t from, size_t count)
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < count; ++i)
        indices.push_back(from + i);
    return indices;
}

// Archives made by the ordinary zip tool from files on disk, as an operator
// would bring them back.
class ArchiveInput : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Creates the files below tree, the folder Zip runs in, so it has to be called before Zip with
    // the same relative paths.
    void WriteFiles(const Names& relativePaths)
    {
        for (const std::string& relative : relativePaths) {
            const QString path = m_folder.filePath(QStringLiteral("tree/") + QString::fromStdString(relative));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Four bytes are no complete picture; the results expected in these tests depend on
            // the entry names.
            file.write("\x89PNG");
        }
    }

    // Entries in the order given (zip keeps the command line's order).
    std::string Zip(const QString& name, const Names& entries)
    {
        const QString archive = m_folder.filePath(name);
        // The -D option leaves out entries for folders. Otherwise they would take positions of
        // their own and shift the indices the tests expect.
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-D"), archive};
        for (const std::string& entry : entries)
            arguments << QString::fromStdString(entry);
        QProcess zip;
        // Running inside tree stores the entries under their relative names, without the temporary
        // folder's path.
        zip.setWorkingDirectory(m_folder.filePath(QStringLiteral("tree")));
        zip.start(QStringLiteral("zip"), arguments);
        EXPECT_TRUE(zip.waitForFinished(120000));
        EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
        return archive.toStdString();
    }

    // Holds both the tree and the archives, and is deleted with its contents when the test ends.
    QTemporaryDir m_folder;
};

TEST(InputFilesChecker, NoCheckerWithoutFrames)
{
    // An expected count of zero gives no checker at all, for a list and for an archive alike.
    EXPECT_FALSE(CreateInputFilesChecker(Frames("scan", 0, 2), 0, "scan"));
    EXPECT_FALSE(CreateInputFilesChecker(std::string("/tmp/any.zip"), 0, "scan"));
}

TEST(InputFilesChecker, ListTable)
{
    const Names all36 = Frames("/in/scan", 0, 35);
    Names with37 = Frames("/in/scan", 0, 36);
    Names twice = Frames("/in/scan", 0, 35);
    twice.push_back("/in/scan_004.png");

    struct Case
    {
        const char* name;
        Names files;
        // In these tests 1 is a complete sequence, 2 a complete one with extras, 3 no frames
        // found, 4 an archive that does not open and 5 a missing frame. Only 1 and 2 are usable.
        int code;
        // Positions of the chosen frames in the input, in frame order; empty when the result is
        // not usable.
        std::vector<size_t> indices;
        std::string missingFile;
        Names extraFiles;
    };
    const Case cases[] = {
        {"empty list", {}, 3, {}, "", {}},
        {"complete", all36, 1, Range(0, 36), "", {}},
        {"one frame more", with37, 2, Range(0, 36), "", {"scan_036.png"}},
        {"frames 0..34", Frames("/in/scan", 0, 34), 5, {}, "scan_035.png", {}},
        {"a text file and a JPEG", {"/in/notes.txt", "/in/photo_000.jpg"}, 3, {}, "", {}},
    };
    for (const Case& c : cases) {
        const InputFilesCheckResult result = CheckList(c.files, 36, "scan");
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.indices, c.indices) << c.name;
        EXPECT_EQ(result.missingFile, c.missingFile) << c.name;
        EXPECT_EQ(result.extraFiles, c.extraFiles) << c.name;
        if (c.code == 1 || c.code == 2) {
            EXPECT_TRUE(result.IsUsable()) << c.name;
            // Holds for both usable rows because the 37th frame goes to the extras and never into
            // files.
            EXPECT_EQ(result.files, all36) << c.name;
        } else {
            EXPECT_FALSE(result.IsUsable()) << c.name;
            EXPECT_TRUE(result.files.empty()) << c.name;
        }
    }

    // One path chosen twice: the frame keeps its name, its index is the
    // last position, and the second occurrence is an extra.
    const InputFilesCheckResult result = CheckList(twice, 36, "scan");
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.files, all36);
    ASSERT_EQ(result.indices.size(), 36u);
    // The repeated path was appended after positions 0 to 35, so frame 4 now points at 36, while
    // its neighbour keeps its own position.
    EXPECT_EQ(result.indices[4], 36u);
    EXPECT_EQ(result.indices[5], 5u);
    EXPECT_EQ(result.extraFiles, Names{"scan_004.png"});
}

TEST_F(ArchiveInput, FramesInAFolderPointAtTheirEntries)
{
    WriteFiles(Frames("frames/scan", 0, 3));
    WriteFiles({"readme.txt"});
    // The text file goes first to take position 0, so the frames must be reported at 1 to 4.
    // Lacking the .png extension it is no extra either, and the code stays 1.
    Names entries{"readme.txt"};
    for (const std::string& frame : Frames("frames/scan", 0, 3))
        entries.push_back(frame);
    const auto checker = CreateInputFilesChecker(Zip("folder.zip", entries), 4, "scan");
    ASSERT_TRUE(checker);
    const InputFilesCheckResult result = checker->Check();
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.files, Frames("frames/scan", 0, 3));
    EXPECT_EQ(result.indices, Range(1, 4));
}

TEST_F(ArchiveInput, MacArchiveHousekeepingIsIgnored)
{
    const Names frames = Frames("scan", 0, 2);
    WriteFiles(frames);
    WriteFiles({"__MACOSX/._scan_000.png", "__MACOSX/._scan_001.png", ".DS_Store", "sub/.DS_Store"});
    // Three housekeeping entries come before the frames and one after them. They are ignored as
    // names but still hold positions 0 to 2, so the three frames are found at 3 to 5.
    Names entries{"__MACOSX/._scan_000.png", ".DS_Store", "sub/.DS_Store"};
    entries.insert(entries.end(), frames.begin(), frames.end());
    entries.push_back("__MACOSX/._scan_001.png");
    const InputFilesCheckResult result = CheckInputArchive(Zip("mac.zip", entries), 3, "scan");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.files, frames);
    EXPECT_EQ(result.indices, Range(3, 3));
    EXPECT_TRUE(result.extraFiles.empty());
}

TEST_F(ArchiveInput, ArchiveWithTheProgramsOwnLeadingMagic)
{
    const Names frames = Frames("scan", 0, 1);
    WriteFiles(frames);
    const std::string archive = Zip("magic.zip", frames);
    QFile file(QString::fromStdString(archive));
    // ReadWrite keeps the existing contents and starts at position 0, so the write replaces the
    // four signature bytes at the front of the zip and leaves the length and everything after them
    // as they were.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write("ORBQ", 4), 4);
    file.close();
    const InputFilesCheckResult result = CheckInputArchive(archive, 2, "scan");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.files, frames);
}

TEST_F(ArchiveInput, ArchivesThatDoNotOpen)
{
    const std::string missing = m_folder.filePath(QStringLiteral("missing.zip")).toStdString();
    EXPECT_EQ(CheckInputArchive(missing, 3, "scan").code, 4);
    // Checking must not leave a file where the operator pointed.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));

    const QString text = m_folder.filePath(QStringLiteral("not-a.zip"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not an archive, only some text that is long enough");
    file.close();
    // An existing file that is no archive gives the same code as a missing one, and so do a folder
    // and an empty path below.
    const InputFilesCheckResult result = CheckInputArchive(text.toStdString(), 3, "scan");
    EXPECT_EQ(result.code, 4);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(CheckInputArchive(m_folder.path().toStdString(), 3, "scan").code, 4);
    EXPECT_EQ(CheckInputArchive(std::string(), 3, "scan").code, 4);
}

TEST(InputFilesChecker, StartCheckCallsBackOnItsWorkerAndRestarts)
{
    const auto checker = CreateInputFilesChecker(Frames("scan", 0, 1), 2, "scan");
    ASSERT_TRUE(checker);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<int> codes;
    std::thread::id workerThread;
    const auto callback = [&](const InputFilesCheckResult& result) {
        // Guards codes and workerThread, which are written on the worker and read by the test.
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(result.code);
        workerThread = std::this_thread::get_id();
        arrived.notify_all();
    };
    checker->StartCheck(callback);
    checker->StartCheck(callback); // waits for the first worker
    // Taken only after both StartCheck calls. The second call waits for the first worker, whose
    // callback needs this mutex, so holding it earlier would block both for good.
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate looks at the count, so the wait also succeeds when both callbacks have come
    // before it starts.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(120), [&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int>{1, 1}));
    EXPECT_NE(workerThread, std::this_thread::get_id());
}

} // namespace
