// The console's "sliceallframes" on a one-minute 1080p H.264 file (25 fps)
// beside `ffmpeg -i in.mp4 %05d.jpg` on the same file. Both write every
// frame as a numbered JPEG file into an empty folder; the benchmark reports
// both frame rates and `ratio`, the command's frame rate over ffmpeg's.
// VELMORA_BENCH_VIDEO_SECONDS shortens the file.

#include "bench/support/BenchCheck.h"
#include "screens/developer/prompts/DeveloperPrompts.h"
#include "screens/developer/videotests/VideoTestCommands.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Unset, non-numeric, zero and negative values all fall back to 60, because atoi gives 0 for text
// that is not a number. A value of 10 gives a file of 250 frames.
int Seconds()
{
    const char* text = std::getenv("VELMORA_BENCH_VIDEO_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static
    // and outlive the call.
    static int argc = 1;
    static char name[] = "bench_screens_developer_videotests";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // Without a platform chosen in the environment, Qt draws offscreen, so no display is
        // needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// Returns wall-clock seconds including the start of the shell, or -1 when the command's status is
// not zero.
double RunSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Made once per machine and kept between runs, as other video benches do.
const std::string& VideoPath()
{
    static const std::string path = [] {
        const QString folder = QDir::tempPath() + QStringLiteral("/velmora-bench-video");
        QDir().mkpath(folder);
        // The length is part of the name, so a shortened file and the full one are kept side by
        // side and not mistaken for each other.
        const std::string file = folder.toStdString() + "/h264-1080p-" + std::to_string(Seconds()) + "s.mp4";
        if (!QFileInfo::exists(QString::fromStdString(file))) {
            // ffmpeg writes under this name, and mv gives the final one only after it succeeded.
            // An interrupted encode is therefore not taken for a finished video next time. The
            // name still ends in .mp4 because ffmpeg picks the container from the extension.
            const std::string part = file + ".part.mp4";
            RunSeconds("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t "
                       + std::to_string(Seconds())
                       + " -c:v libx264 -preset veryfast -x264-params keyint=50:bframes=2:log-level=error "
                         "-pix_fmt yuv420p '"
                       + part + "' && mv '" + part + "' '" + file + "'");
        }
        return file;
    }();
    return path;
}

// The command's two questions: the video, then the output folder.
class SliceAnswers : public DeveloperPrompts
{
public:
    SliceAnswers(QString video, QString folder) : m_video(std::move(video)), m_folder(std::move(folder)) {}
    // Declines the question, as if the user had cancelled it.
    QString GetText(QWidget*, const QString&, const QString&, bool* accepted) override
    {
        if (accepted)
            *accepted = false;
        return QString();
    }
    int GetInt(QWidget*, const QString&, const QString&, int defaultValue) override { return defaultValue; }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_video; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    QString ExistingFolder(QWidget*, const QString&) override { return m_folder; }

private:
    QString m_video;
    QString m_folder;
};

// A fresh empty folder below the scratch folder.
QString EmptyFolder(const char* name)
{
    const QString folder = Scratch().path() + QLatin1Char('/') + QLatin1String(name);
    // JPEGs left by an earlier run would be counted by JpegCount as well, so the folder is emptied
    // first.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

int JpegCount(const QString& folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
}

void BM_SliceAllFrames(benchmark::State& state)
{
    App();
    const QString video = QString::fromStdString(VideoPath());
    const QString reference = EmptyFolder("ffmpeg");
    // The reference is measured once, before the loop. VideoPath has already been called above, so
    // making the video is not part of this time.
    const double referenceSeconds =
        RunSeconds("ffmpeg -nostdin -hide_banner -loglevel error -i '" + VideoPath() + "' '"
                   + reference.toStdString() + "/%05d.jpg'");
    const int referenceFrames = JpegCount(reference);
    QDir(reference).removeRecursively();
    // Also protects the divisions below from a zero reference time or frame rate.
    if (referenceSeconds <= 0 || referenceFrames == 0) {
        benchcheck::FailCheck(state, "ffmpeg did not slice the video");
        return;
    }

    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        // Preparing, counting and deleting files is kept out of the benchmark's own time. The
        // frame rates use the separate clock around the command.
        state.PauseTiming();
        const QString folder = EmptyFolder("console");
        SliceAnswers answers(video, folder);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        RunVideoTestCommand(QStringLiteral("sliceallframes"), answers, nullptr);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        frames = JpegCount(folder);
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    // With 1500 frames in 30 s over one iteration this is 50 fps. If ffmpeg took 20 s for as many
    // frames, it made 75 fps and the ratio is 0.67, so values below 1 mean that the command is
    // slower.
    const double fps = frames / (total / double(state.iterations()));
    const double referenceFps = referenceFrames / referenceSeconds;
    state.counters["frames"] = frames;
    state.counters["ffmpeg_frames"] = referenceFrames;
    state.counters["fps"] = fps;
    state.counters["ffmpeg_fps"] = referenceFps;
    state.counters["ratio"] = fps / referenceFps;
}
BENCHMARK(BM_SliceAllFrames)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
