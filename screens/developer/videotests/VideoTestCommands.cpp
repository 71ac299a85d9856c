#include "screens/developer/videotests/VideoTestCommands.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/VexaDeveloper.h"
#include "video/processing/clips/FastVideoDecoder.h"
#include "video/processing/clips/VideoGenerator.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString ChooseVideo(QWidget* owner)
{
    return QFileDialog::getOpenFileName(owner, QStringLiteral("Any Files"), QString(),
                                        QStringLiteral("Any File (*.*)"));
}

void SaveNumbered(const QImage& image, const QString& folder, int number)
{
    image.save(QStringLiteral("%1/%2.jpg").arg(folder).arg(number, 5, 10, QLatin1Char('0')));
}

void LogCurrent(const vvideo::FastVideoDecoder& decoder)
{
    LogHub::Log(QStringLiteral("Current Frame: %1").arg(decoder.currentFrame), false);
}

} // namespace

void RegisterVideoTestCommands(VexaDeveloper& console, QWidget* owner)
{
    // A social clip of the current video without a social network:
    // "generateclip <video> <output> [seconds]"; the result goes to the log.
    auto* generator = new VideoGenerator();
    QObject::connect(&console, &QObject::destroyed, [generator] { delete generator; });
    QObject::connect(generator, &VideoGenerator::SignalFinished, [](const QString& path) {
        LogHub::Log(QStringLiteral("VexaDeveloper | clip written: ") + path, false);
    });
    QObject::connect(generator, &VideoGenerator::SignalFailed, [](const QString& message) {
        LogHub::Log(QStringLiteral("VexaDeveloper | clip failed: ") + message, false);
    });
    console.RegisterCommand(QStringLiteral("generateclip"), [generator](const QStringList& arguments) {
        if (arguments.size() < 2) {
            LogHub::LogCString("VexaDeveloper | generateclip needs a video and an output file", false);
            return;
        }
        bool ok = false;
        const float seconds = arguments.value(2).toFloat(&ok);
        generator->Generate(arguments[0], arguments[1], ok && seconds > 0 ? seconds : 5.0f, true);
    });
    console.RegisterCommand(QStringLiteral("sliceallframes"), [](const QStringList& arguments) {
        const QString video = arguments.size() > 0 ? arguments[0] : ChooseVideo(nullptr);
        if (video.isEmpty())
            return;
        const QString folder = arguments.size() > 1
            ? arguments[1]
            : QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose output directory"), QString(),
                                                QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return;
        vvideo::FastVideoDecoder decoder;
        if (!decoder.Open(video))
            return;
        int number = 0;
        SaveNumbered(decoder.GetImage(), folder, number);
        while (decoder.ReadNext())
            SaveNumbered(decoder.GetImage(), folder, ++number);
    });
    console.RegisterCommand(QStringLiteral("testfastdecoder"), [owner](const QStringList& arguments) {
        const QString video = arguments.size() > 0 ? arguments[0] : ChooseVideo(owner);
        if (video.isEmpty())
            return;
        vvideo::FastVideoDecoder decoder;
        if (!decoder.Open(video))
            return;
        LogHub::Log(QStringLiteral("Frames Count: %1").arg(decoder.frameCount), false);
        LogCurrent(decoder);
        QDir().mkpath(QStringLiteral("Test"));
        decoder.SeekFrame(decoder.frameCount / 2);
        decoder.GetImage().save(QStringLiteral("Test/01.bmp"));
        LogCurrent(decoder);
        decoder.SeekMsec(0);
        decoder.GetImage().save(QStringLiteral("Test/02.bmp"));
        LogCurrent(decoder);
        decoder.SeekMsec(2000);
        decoder.GetImage().save(QStringLiteral("Test/03.bmp"));
        LogCurrent(decoder);
    });
}
