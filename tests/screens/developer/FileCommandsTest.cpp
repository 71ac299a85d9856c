// The file, hashing and thread commands against the outside tools that
// judge their output (xxd, md5sum, openssl, gzip, cmp).
#include "screens/developer/DeveloperFolder.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace developertest;

namespace {

// Types console words through the fixture and checks the files and log lines they leave against
// outside tools or bytes built here. Answers to prompts are queued in prompts->texts or
// prompts->paths before the word is typed, and prompts->asked then holds what was asked, the
// prompt for the word itself included. The console lines are one list behind a singleton, so loops
// clear it before each round's count. Quoted puts a path in single quotes, which keeps the shell
// from splitting it at spaces.
std::string Quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

std::string Trimmed(std::string text)
{
    // The emptiness test must come first, since back() on an empty string is undefined. Only the
    // end is stripped: a newline inside the output stays and would break a comparison.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// md5sum prints lower-case hex while HashTest logs upper case, so the expected digest is raised
// before comparing.
QString Upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

} // namespace

TEST_F(ConsoleTest, TestStringWritesRawNumbersThenTheSerialisedString)
{
    Type(QStringLiteral("teststring"));
    // xxd -p wraps after 30 bytes. The 26 bytes expected here fit on one line, so trimming the end
    // is enough to compare the dump as one string.
    const std::string dump = velmora_test::RunCommand("xxd -p " + Quoted(Dev(QStringLiteral("Test/outfile.bin"))));
    EXPECT_EQ(Trimmed(dump), "0a00000014000000c3f548400000000a00480065006c006c006f");
}

TEST_F(ConsoleTest, TestStringNeverMakesTheTestFolder)
{
    // The folder has to be gone before the word runs; otherwise its presence afterwards would not
    // show who made it.
    QDir(Dev(QStringLiteral("Test"))).removeRecursively();
    Type(QStringLiteral("teststring"));
    EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("Test"))));
}

TEST_F(ConsoleTest, HashTestGivesMd5sumOfTheUtf8Bytes)
{
    velmoratest::TempDir dir;
    // The empty text checks that no input still gives a digest. "abc" has the same bytes in
    // Latin-1 and UTF-8, so only the last text tells those two encodings apart.
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("Grüße, 世界")}) {
        const QString file = QString::fromStdString(dir.File("text"));
        ASSERT_TRUE(Write(file, text.toUtf8()));
        // Reading from standard input, md5sum prints the digest followed by a dash for the name.
        // The first 32 characters are the digest alone: 16 bytes at two hex digits each.
        const QString expected = Upper(velmora_test::RunCommand("md5sum < " + Quoted(file) + " | cut -c1-32"))
                                     .trimmed();
        ConsoleLines::Instance().Clear();
        prompts->texts.push_back(text);
        Type(QStringLiteral("HashTest"));
        // This must stop the test when it fails, because front() on an empty list is invalid.
        ASSERT_EQ(Lines().size(), 1) << text.toStdString();
        EXPECT_EQ(Lines().front(), expected) << text.toStdString();
        EXPECT_EQ(Lines().front().size(), 32);
    }
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("text"));
    EXPECT_EQ(prompts->asked.back().label, QStringLiteral("text"));
}

TEST_F(ConsoleTest, HashFileTestGivesTheBase64DigestOpensslGives)
{
    velmoratest::TempDir dir;
    // 1 << 20 is 1048576 bytes. Together with the empty array in the loop below, it covers both a
    // file with nothing to read and a large one.
    QByteArray mebibyte(1 << 20, '\0');
    for (int i = 0; i < mebibyte.size(); ++i)
        mebibyte[i] = static_cast<char>((i * 7919) >> 3);
    for (const QByteArray& bytes : {QByteArray(), mebibyte}) {
        const QString file = QString::fromStdString(dir.File("data.bin"));
        ASSERT_TRUE(Write(file, bytes));
        // openssl gives the 16 raw digest bytes, not hex, and base64 encodes them and ends with a
        // newline that Trimmed removes.
        const QString expected = QString::fromStdString(
            Trimmed(velmora_test::RunCommand("openssl dgst -md5 -binary " + Quoted(file) + " | base64")));
        ConsoleLines::Instance().Clear();
        prompts->paths.push_back(file);
        Type(QStringLiteral("HashFileTest"));
        ASSERT_EQ(Lines().size(), 1);
        EXPECT_EQ(Lines().front(), expected);
        // Base64 turns each started group of 3 bytes into 4 characters: 16 bytes make 6 groups, so
        // 24 characters with padding.
        EXPECT_EQ(Lines().front().size(), 24);
    }
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Choose file"));
    EXPECT_EQ(prompts->asked.back().label, QStringLiteral("Any File (*.*)"));
    EXPECT_EQ(prompts->asked.back().owner, nullptr);

    // A cancelled chooser and a file that cannot be read say nothing.
    ConsoleLines::Instance().Clear();
    // No path is queued for this run, which the chooser reports as cancelled. The next run gets a
    // path to a file that was never created. One check at the end covers both, as the log is not
    // cleared between them.
    Type(QStringLiteral("HashFileTest"));
    prompts->paths.push_back(QString::fromStdString(dir.File("missing")));
    Type(QStringLiteral("HashFileTest"));
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(ConsoleTest, TestFileReportsTheFirstFailingStep)
{
    velmoratest::TempDir dir;
    const QString shortFile = QString::fromStdString(dir.File("nine"));
    // Nine bytes can be opened but are too few for a later step, hence "Error 2" here against
    // "Error 1" for the missing file further down.
    ASSERT_TRUE(Write(shortFile, "123456789"));
    prompts->texts.push_back(shortFile);
    Type(QStringLiteral("testfile"));
    const QStringList afterShort = Lines();
    ASSERT_EQ(afterShort.size(), 1);
    EXPECT_TRUE(afterShort.front().endsWith(QStringLiteral("Error 2"))) << afterShort.front().toStdString();

    ConsoleLines::Instance().Clear();
    prompts->texts.push_back(QString::fromStdString(dir.File("missing")));
    Type(QStringLiteral("testfile"));
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines().front().endsWith(QStringLiteral("Error 1")));
}

TEST_F(ConsoleTest, TestFileOpensATypedAbsolutePathAsGiven)
{
    // Outside the developer folder, with a name that is not ASCII: both file
    // name encodings reach it in every round.
    velmoratest::TempDir dir;
    const QString file = QString::fromStdString(dir.File("")) + QStringLiteral("Прочти меня.bin");
    ASSERT_TRUE(Write(file, "0123456789abcdef"));
    prompts->texts.push_back(file);
    Type(QStringLiteral("testfile"));
    // Silence is the sign of success: both failures in the test above log a line.
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join('\n').toStdString();
}

TEST_F(ConsoleTest, TestGzipPacksAndUnpacksTheTestText)
{
    const QString text = Dev(QStringLiteral("Test/sometext.txt"));
    QByteArray content;
    // The running number makes each line different, so lost or swapped blocks show up. The text
    // comes to 66890 bytes, a little over 64 KiB.
    for (int i = 0; i < 2000; ++i)
        content += "line " + QByteArray::number(i) + " of the developer's text\n";
    ASSERT_TRUE(Write(text, content));
    Type(QStringLiteral("testgzip"));
    // gzip -t decodes the whole archive and checks its stored checksum and length without writing
    // a file; cmp then compares the unpacked text with the source byte by byte.
    velmora_test::RunCommand("gzip -t " + Quoted(Dev(QStringLiteral("Test/someout.gz"))));
    velmora_test::RunCommand("cmp " + Quoted(text) + " " + Quoted(Dev(QStringLiteral("Test/someout.txt"))));
}

TEST_F(ConsoleTest, TestGzipWithoutItsTextWritesNothing)
{
    Type(QStringLiteral("testgzip"));
    // The list is also empty when the folder itself is missing, so the check holds either way.
    EXPECT_TRUE(QDir(Dev(QStringLiteral("Test"))).entryList(QDir::Files).isEmpty());
}

TEST_F(ConsoleTest, TestWriterAppendsOneCopyPerRun)
{
    // The extra 17 bytes keep the size off block boundaries: copying in blocks of 1 MiB, for
    // example, leaves a last block of 17 bytes that must not be padded or dropped.
    QByteArray video(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < video.size(); ++i)
        video[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(Write(Dev(QStringLiteral("Veroduz.mp4")), video));
    Type(QStringLiteral("testwriter"));
    EXPECT_EQ(Read(Dev(QStringLiteral("Veroduz_test.mp4"))), video);
    // The upper-case spelling must find the same command. Its output is added behind the first
    // copy, not written over it.
    Type(QStringLiteral("TESTWRITER"));
    EXPECT_EQ(Read(Dev(QStringLiteral("Veroduz_test.mp4"))), video + video);
}

TEST_F(ConsoleTest, TestLogLogsTheTypedTextAsUtf8)
{
    // The trailing percent sign would be at risk if the typed text were used as a format string,
    // and the umlaut if it were narrowed to ASCII.
    prompts->texts.push_back(QStringLiteral("über 100%"));
    Type(QStringLiteral("testlog"));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Simple Text über 100%")});
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("input"));
    EXPECT_EQ(prompts->asked.back().label, QStringLiteral("label"));
}

TEST_F(ConsoleTest, PathTestShowsNothing)
{
    Type(QStringLiteral("pathtest"));
    EXPECT_TRUE(Lines().isEmpty());
    // The single prompt is the one that took the word itself; the command asks for nothing more.
    EXPECT_EQ(prompts->asked.size(), 1u);
}

TEST(DeveloperFolder, NamesFromOutsideStayInsideIt)
{
    QString path;
    EXPECT_TRUE(vdeveloper::DeveloperFile(QStringLiteral("Test/outfile.bin"), path));
    EXPECT_EQ(path, vdeveloper::DeveloperFolder() + QStringLiteral("/Test/outfile.bin"));
    // "Test/../../x" goes down one level and up two, so it ends outside although it starts inside.
    // The explicit length 3 keeps the zero character in the "a\0b" name; without it the string
    // would stop at "a".
    for (const QString& name : {QStringLiteral("/etc/passwd"), QStringLiteral("../Orbiquant/x.xml"),
                                QStringLiteral("Test/../../x"), QStringLiteral("C:\\Tmp\\Veroduz.mp4"),
                                QStringLiteral("C:x"), QString::fromUtf8("a\0b", 3), QString()}) {
        ConsoleLines::Instance().Clear();
        // A leftover value shows that a refusal empties the output path, so a caller that ignores
        // the result is not left with an old one.
        path = QStringLiteral("stale");
        EXPECT_FALSE(vdeveloper::DeveloperFile(name, path)) << name.toStdString();
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(ConsoleLines::Instance().Lines().size(), 1);
    }
}

TEST_F(ConsoleTest, RunThreadTwiceWaitsForTheFirstJobAndLogsTwice)
{
    const QString done = QStringLiteral("Thread Job Complete");
    QElapsedTimer clock;
    // Started before the first command, so the time includes the job that the second command has
    // to wait for.
    clock.start();
    Type(QStringLiteral("runthread"));
    EXPECT_EQ(ConsoleLines::Instance().Count(done), 0) << "the job logs from the GUI thread, after returning";
    Type(QStringLiteral("runthread"));
    // The second command waited for the first job's three seconds.
    EXPECT_GE(clock.elapsed(), 2900);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return ConsoleLines::Instance().Count(done) == 2; }));
}

TEST_F(ConsoleTest, AConsoleDestroyedDuringAJobWaitsAndLogsNothing)
{
    Type(QStringLiteral("runthread"));
    console.reset();
    // Events are processed so that a completion line still queued would be delivered now. Without
    // this the zero count would prove nothing.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Thread Job Complete")), 0);
}
