/*
 * Runs the console's video commands: each asks the operator for its files through DeveloperPrompts
 * and stops quietly when a needed answer comes back empty. The two test commands decode
 * synchronously with a decoder that lives on the stack, so they are finished when
 * RunVideoTestCommand returns. The clip command instead hands back a runner that owns a generator,
 * whose result arrives later through signals and ends up in the log.
 */
#include "screens/developer/videotests/VideoTestCommands.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"
#include "video/processing/clips/FastVideoDecoder.h"
#include "video/processing/clips/VideoGenerator.h"

#include <QDir>

namespace {

QString ChooseVideo(DeveloperPrompts& prompts, QWidget* owner)
{
    return prompts.OpenFileName(owner, QStringLiteral("Any Files"), QString(), QStringLiteral("Any File (*.*)"));
}

void SaveNumbered(const QImage& image, const QString& folder, int number)
{
    // Five digits padded with zeros keep the files in frame order when sorted by name: frame 7
    // becomes 00007.jpg. Five is a minimum width, so frame 100000 simply gets a longer name.
    image.save(QStringLiteral("%1/%2.jpg").arg(folder).arg(number, 5, 10, QLatin1Char('0')));
}

void LogCurrent(const vvideo::FastVideoDecoder& decoder)
{
    LogHub::Log(QStringLiteral("Current Frame: %1").arg(decoder.currentFrame), false);
}

void SliceAllFrames(DeveloperPrompts& prompts)
{
    const QString video = ChooseVideo(prompts, nullptr);
    if (video.isEmpty())
        return;
    const QString folder = prompts.ExistingFolder(nullptr, QStringLiteral("Choose output directory"));
    if (folder.isEmpty())
        return;
    vvideo::FastVideoDecoder decoder;
    if (!decoder.Open(video))
        return;
    int number = 0;
    // The image held right after Open is saved as number 0 before the loop, because ReadNext moves
    // on first. A video of three frames thus gives 00000, 00001 and 00002.
    SaveNumbered(decoder.GetImage(), folder, number);
    while (decoder.ReadNext())
        SaveNumbered(decoder.GetImage(), folder, ++number);
}

void SaveDecoderImage(const vvideo::FastVideoDecoder& decoder, const char* name)
{
    QString path;
    if (vdeveloper::DeveloperFile(QString::fromLatin1(name), path))
        decoder.GetImage().save(path);
    // The position is logged even when no path could be had and nothing was saved, so the seek can
    // still be judged from the log.
    LogCurrent(decoder);
}

void TestFastDecoder(DeveloperPrompts& prompts, QWidget* owner)
{
    const QString video = ChooseVideo(prompts, owner);
    if (video.isEmpty())
        return;
    vvideo::FastVideoDecoder decoder;
    if (!decoder.Open(video))
        return;
    LogHub::Log(QStringLiteral("Frames Count: %1").arg(decoder.frameCount), false);
    LogCurrent(decoder);
    // The frame seek goes to the middle, frame 150 of 300 for example. The time seeks then go back
    // to the start and on to two seconds, so both directions are exercised.
    decoder.SeekFrame(decoder.frameCount / 2);
    SaveDecoderImage(decoder, "Test/01.bmp");
    decoder.SeekMsec(0);
    SaveDecoderImage(decoder, "Test/02.bmp");
    decoder.SeekMsec(2000);
    SaveDecoderImage(decoder, "Test/03.bmp");
}

} // namespace

bool RunVideoTestCommand(const QString& word, DeveloperPrompts& prompts, QWidget* owner)
{
    if (word == QLatin1String("sliceallframes"))
        SliceAllFrames(prompts);
    else if (word == QLatin1String("testfastdecoder"))
        TestFastDecoder(prompts, owner);
    else
        return false;
    return true;
}

VexaDeveloper::FamilyRunner MakeGenerateClipCommand()
{
    // The deleter uses deleteLater, so when the last copy of the runner goes, the generator is
    // destroyed from the event loop and not in the middle of one of its own signals.
    std::shared_ptr<VideoGenerator> generator(new VideoGenerator(), [](VideoGenerator* made) { made->deleteLater(); });
    QObject::connect(generator.get(), &VideoGenerator::SignalFinished, [](const QString& path) {
        LogHub::Log(QStringLiteral("VexaDeveloper | clip written: ") + path, false);
    });
    QObject::connect(generator.get(), &VideoGenerator::SignalFailed, [](const QString& message) {
        LogHub::Log(QStringLiteral("VexaDeveloper | clip failed: ") + message, false);
    });
    // The lambda's copy of the shared pointer is what keeps the generator alive between calls. It
    // answers true on a cancelled chooser as well, since the word was still handled.
    return [generator](const QString&, DeveloperPrompts& prompts, QWidget* owner) {
        const QString video = ChooseVideo(prompts, owner);
        if (video.isEmpty())
            return true;
        const QString output =
            prompts.SaveFileName(owner, QStringLiteral("Save clip"), QString(), QStringLiteral("MP4 (*.mp4)"));
        if (output.isEmpty())
            return true;
        const int seconds = prompts.GetInt(owner, QStringLiteral("Seconds"), QStringLiteral("Seconds"), 5);
        // A cancelled number prompt gives the default, so the clip is still made with five
        // seconds; zero or a negative number also falls back to 5.0f.
        generator->Generate(video, output, seconds > 0 ? static_cast<float>(seconds) : 5.0f, true);
        return true;
    };
}
