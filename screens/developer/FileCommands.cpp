/*
 * Runs the console's file, hashing, compression and path commands, each chosen by its exact word.
 * Commands with fixed file names resolve them all through DeveloperFile before opening anything,
 * so one refused name stops the command with no file touched. Those that need input ask for it
 * through the console's prompts. No state is kept here between commands, but files written by one
 * run remain for the next.
 */
#include "screens/developer/FileCommands.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Gzip/Gzip.h"
#include "Sources/Utils/Hashing/MD5Text.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"
#include "screens/developer/ConsoleLog.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void Log(const QString& line) { LogHub::Log(line, false); }

void AppendTestVideo()
{
    QString inputPath, outputPath;
    if (!vdeveloper::DeveloperFile(QStringLiteral("Veroduz.mp4"), inputPath)
        || !vdeveloper::DeveloperFile(QStringLiteral("Veroduz_test.mp4"), outputPath))
        return;
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return;
    // Opened for appending, so every successful run adds another copy of the input to what is
    // already there.
    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString error;
    vstreams::CopyDeviceToDevice(error, &input, &output, input.size(), "Test");
}

// Logs the digest as Base64 whereas HashTypedText logs hex, so the two lines cannot be compared
// directly even for the same bytes.
void HashChosenFile(DeveloperPrompts& prompts)
{
    const QString path = prompts.OpenFileName(nullptr, QStringLiteral("Choose file"), QString(),
                                              QStringLiteral("Any File (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The whole file is held in memory at once. An empty file is still hashed, as zero bytes.
    const QByteArray bytes = file.readAll();
    Log(QString::fromStdString(vhash::MD5ToBase64(bytes.constData(), static_cast<std::uint64_t>(bytes.size()))));
}

void HashTypedText(DeveloperPrompts& prompts)
{
    // The digest covers the UTF-8 bytes, so it matches that of a file holding the same text in
    // UTF-8 without a byte order mark. Empty text is hashed too.
    const QByteArray bytes = prompts.GetText(nullptr, QStringLiteral("text"), QStringLiteral("text"), nullptr).toUtf8();
    Log(QString::fromStdString(vhash::MD5ToHex(bytes.constData(), static_cast<std::uint64_t>(bytes.size()))));
}

void GzipAndBack()
{
    QString text, packed, unpacked;
    if (!vdeveloper::DeveloperFile(QStringLiteral("Test/sometext.txt"), text)
        || !vdeveloper::DeveloperFile(QStringLiteral("Test/someout.gz"), packed)
        || !vdeveloper::DeveloperFile(QStringLiteral("Test/someout.txt"), unpacked))
        return;
    // Ends the test quietly when the text is missing or is a folder, before the packed file is
    // touched.
    if (!QFileInfo(text).isFile())
        return;
    // Unpacking depends on the packing having worked; otherwise a packed file left by an earlier
    // run could pass for this run's result.
    if (Gzip::CompressFile(text, packed))
        Gzip::DecompressFile(packed, unpacked);
}

// Both encodings of the file name must reach the same file, round after
// round; the first step that fails is logged and ends the test.
void ReadThroughBothNames(const QString& path)
{
    // Kept in a variable because the pointer handed to fopen in each round must stay valid.
    const QByteArray narrowName = path.toUtf8();
    char buffer[10];
    for (int round = 0; round < 1000; ++round) {
        QFile wide(path);
        if (!wide.open(QIODevice::ReadOnly)) {
            LogTranslatedError(QStringLiteral("Error 1"));
            return;
        }
        // A file under 10 bytes fails here, as a read of 9 counts as an error. The cast keeps the
        // comparison signed: a failed read gives -1, which as an unsigned number would look huge
        // and pass.
        if (wide.read(buffer, sizeof buffer) < static_cast<qint64>(sizeof buffer)) {
            LogTranslatedError(QStringLiteral("Error 2"));
            return;
        }
        // Closed before fopen, so the two handles are not open on the file together.
        wide.close();
        std::FILE* narrow = std::fopen(narrowName.constData(), "rb");
        if (!narrow) {
            LogTranslatedError(QStringLiteral("Error 3"));
            return;
        }
        const size_t read = std::fread(buffer, 1, sizeof buffer, narrow);
        // Closed before the count is tested, so the failing exit leaves no handle open either.
        std::fclose(narrow);
        if (read < sizeof buffer) {
            LogTranslatedError(QStringLiteral("Error 4"));
            return;
        }
    }
}

// The raw values are written in the machine's order, the string as the
// data stream serialises it (length in bytes, then UTF-16 big-endian).
void WriteAndReadString()
{
    QString path;
    if (!vdeveloper::DeveloperFile(QStringLiteral("Test/outfile.bin"), path))
        return;
    {
        // The inner scope ends this file object, which flushes and closes it; reading before that
        // could miss bytes still in its buffer.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        const qint32 first = 10, second = 20;
        const float third = 3.14f;
        file.write(reinterpret_cast<const char*>(&first), sizeof first);
        file.write(reinterpret_cast<const char*>(&second), sizeof second);
        file.write(reinterpret_cast<const char*>(&third), sizeof third);
        // The stream carries on at the file's current position, after the 12 raw bytes. "Hello"
        // adds a 4-byte length and 10 bytes of text, 26 bytes in all.
        QDataStream stream(&file);
        stream << QStringLiteral("Hello");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    qint32 first = 0, second = 0;
    float third = -1.0f;
    // The reads must repeat the order and widths of the writes, since nothing in the file marks
    // where a value starts; the stream below then begins at byte 12.
    file.read(reinterpret_cast<char*>(&first), sizeof first);
    file.read(reinterpret_cast<char*>(&second), sizeof second);
    file.read(reinterpret_cast<char*>(&third), sizeof third);
    QString text;
    QDataStream stream(&file);
    stream >> text;
}

// Every accessor must answer without a failure; the answers are not used.
void EvaluateDataPaths()
{
    // Runs the accessors that take a subfolder twice, once with none and once with "Test"; those
    // without that parameter follow after the loop.
    for (const QString& sub : {QString(), QStringLiteral("Test")}) {
        DataPaths::AppDir(sub);
        DataPaths::DocumentsRoot(sub);
        DataPaths::DataRoot(sub);
        DataPaths::TempRoot(sub);
        DataPaths::CacheRoot(sub);
        DataPaths::Selfies(sub);
        DataPaths::HeadScans(sub);
        DataPaths::TurntableScans(sub);
        DataPaths::ImportedModels(sub);
        DataPaths::Scans(sub);
        DataPaths::FullBody(sub);
        DataPaths::ScreenShots(sub);
        DataPaths::Video(sub);
        DataPaths::View3D(sub);
        DataPaths::PrintBoard(sub);
        DataPaths::Resources(sub);
        DataPaths::Background(sub);
        DataPaths::Meshes(sub);
        DataPaths::Shaders(sub);
        DataPaths::Textures(sub);
        DataPaths::RemoveBgDir(sub);
    }
    DataPaths::UserGuide();
    DataPaths::Acknowledgements();
    DataPaths::UserSettingsFile();
    // The inner result becomes the base of the outer call, so joining is also tried on a path that
    // was itself joined.
    DataPaths::Join(DataPaths::Join(QStringLiteral("DifferentPath/SomePath"), QStringLiteral("AnotherPath")),
                    QStringLiteral("SomeFile.exe"));
}

} // namespace

// The "testlog" text is passed as the argument of %s and not as the format, so a typed "%d" is
// logged as it stands. Its temporary UTF-8 bytes live until the call has returned.
bool RunFileCommand(const QString& word, const DeveloperCommandContext& context)
{
    DeveloperPrompts& prompts = context.Prompts();
    if (word == QLatin1String("testwriter"))
        AppendTestVideo();
    else if (word == QLatin1String("HashFileTest"))
        HashChosenFile(prompts);
    else if (word == QLatin1String("HashTest"))
        HashTypedText(prompts);
    else if (word == QLatin1String("runthread"))
        context.StartThreadJob();
    else if (word == QLatin1String("testgzip"))
        GzipAndBack();
    else if (word == QLatin1String("testlog"))
        LogFormat("Simple Text %s",
                  prompts.GetText(context.Owner(), QStringLiteral("input"), QStringLiteral("label"), nullptr)
                      .toUtf8()
                      .constData());
    else if (word == QLatin1String("testfile"))
        ReadThroughBothNames(
            prompts.GetText(context.Owner(), QStringLiteral("input"), QStringLiteral("label"), nullptr));
    else if (word == QLatin1String("teststring"))
        WriteAndReadString();
    else if (word == QLatin1String("pathtest"))
        EvaluateDataPaths();
    else
        return false;
    // Reached for every known word, including one whose command gave up early.
    return true;
}
