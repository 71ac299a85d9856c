/*
 * Runs the video export from its dialogs to the finished file and inspects the result by probing
 * the video and decoding its pixels. Scripted dialogs have to exist before Export() is called,
 * since it shows the options and the file dialog itself and returns while the encoding still runs
 * on another thread. The tests then either pump events until the outcome box appears, or destroy
 * the service in the middle of the run. ExportBench gathers the folder, the recorders and a photo
 * session over four solid frames. Those frames sit in the process-wide engine, so each bench
 * resets it first.
 */
#include "screens/videoexport/VideoExportService.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/showmesh/support/PlateRecorder.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/support/TempDir.h"
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "tests/video/processing/export/runner/RunnerFixtures.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace runnerfixtures;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

// The colour tables of the build tree stand in for the sandbox's, so each
// is generated once, not once per test process.
void ShareTables()
{
    // The static runs its initialiser once per process and keeps the result. A second
    // QFile::link() would fail, as the link would already exist.
    static const bool shared = [] {
        QDir().mkpath(QString::fromStdString(TablesFolder()));
        const QString tables = DataPaths::LookUpTables();
        // The link's parent folder has to exist, or linking fails.
        QDir().mkpath(QFileInfo(tables).absolutePath());
        return QFile::link(QString::fromStdString(TablesFolder()), tables);
    }();
    EXPECT_TRUE(shared);
}

// Stands in for the desktop's file browser; asked from the export's thread.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Opened() const
    {
        // The list is copied under the lock, because Open() can run on the export's thread while a
        // test reads.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opened;
    }

public slots:
    // QDesktopServices calls this by the name "Open", so it has to stay a slot that takes a QUrl.
    void Open(const QUrl& url)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opened << url;
    }

private:
    mutable std::mutex m_mutex;
    QList<QUrl> m_opened;
};

// The position in this list is what Nearest() is compared with, so the order matters. The colours
// lie far apart so that lossy encoding cannot turn one into another.
const std::vector<Rgb> kColours = {{{220, 30, 30}}, {{30, 200, 40}}, {{40, 50, 210}}, {{235, 235, 235}}};

// A photo 3D View of four solid frames in the engine.
void FillEngine()
{
    const auto engine = VexaImgProc::GetImgProcLib();
    // The engine is shared by the whole process, so frames of an earlier test are dropped first.
    engine->Reset();
    // OpenCV stores 8-bit colour as blue, green, red, hence the reversed indices: red {220, 30,
    // 30} becomes Scalar(30, 30, 220).
    for (const Rgb& c : kColours)
        engine->Caches().AddFrame(cv::Mat(270, 270, CV_8UC3, cv::Scalar(c[2], c[1], c[0])));
}

// The export's options: a duration, a direction, then Export.
DialogScript::Step ChooseOptions(int seconds, bool rotateRight = false, int side = 0)
{
    // Captured by value, because the step runs later, when the dialog is open and this function
    // has returned.
    return [seconds, rotateRight, side](QWidget* widget) {
        auto* dialog = static_cast<ExportVideoDialog*>(widget);
        dialog->DurationSlider()->setValue(seconds);
        // Zero leaves the size that the dialog proposes.
        if (side > 0) {
            dialog->Dimensions()->SetWidthValue(side);
            dialog->Dimensions()->SetHeightValue(side);
        }
        if (rotateRight)
            dialog->RotateRightButton()->click();
        // Clicked last, since it accepts the options as they stand.
        dialog->ExportButton()->click();
    };
}

DialogScript::Step TypeFileName(QString path)
{
    return [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        // The operator has already agreed to replace a file.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        // Qt's own file dialog gives its line edit this name. A native dialog has no such child,
        // which is why ExportBench turns native dialogs off.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    };
}

bool WaitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // Pumping events, rather than sleeping, lets calls queued from the export's thread reach the
    // GUI thread; without that the awaited box could not appear.
    while (!condition() && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met just at the deadline still counts. It therefore has to
    // be repeatable.
    return condition();
}

// Runs one export through scripted dialogs and waits for its box.
void RunExport(revidovuz::VideoExportService& service, ISessionHandler* session, ScriptedBoxes& boxes,
               DialogScript::Step options, const QString& typed)
{
    DialogScript dialog("ExportVideoDialog", {std::move(options)});
    DialogScript file("QFileDialog", {TypeFileName(typed)});
    // Texts pile up over several exports with the same boxes, so the wait looks for one more than
    // before.
    const size_t before = boxes.Texts().size();
    service.Export(session);
    // Both dialogs are over when Export() returns; only the encoding goes on.
    EXPECT_EQ(dialog.StepsRun(), 1);
    EXPECT_EQ(file.StepsRun(), 1);
    // Both conditions are needed: the box can be answered before the run has ended, and a test may
    // read the file or export again right after this.
    ASSERT_TRUE(WaitFor([&] { return boxes.Texts().size() > before && !service.IsRunning(); }));
}

// A sandbox for one export test: folder, desktop, plate, boxes and a photo
// session over four solid frames in the engine.
struct ExportBench
{
    ExportBench()
    {
        // Has to precede the first file dialog, or the script finds no line edit to fill.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ShareTables();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
        FillEngine();
        // The session works in a subfolder of the test's folder. The later listings ask for files
        // only, so this folder does not count as a leftover.
        session = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(dir.File("work")));
        session->CreateSession();
    }
    // The handler points at urls, so it is removed here, before the members are destroyed.
    ~ExportBench() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QString Path(const std::string& name) const { return QString::fromStdString(dir.File(name)); }
    void Run(revidovuz::VideoExportService& service, DialogScript::Step options, const QString& typed)
    {
        RunExport(service, session.get(), *boxes, std::move(options), typed);
    }

    // Declared first and therefore destroyed last, after the session that works inside it.
    velmoratest::TempDir dir;
    UrlRecorder urls;
    showmeshtest::PlateRecorder plate;
    std::shared_ptr<ScriptedBoxes> boxes = ScriptedBoxes::Install();
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
};

class VideoExportServiceTest : public ::testing::Test
{
protected:
    QString Path(const std::string& name) const { return m_bench.Path(name); }
    void RunExport(revidovuz::VideoExportService& service, DialogScript::Step options, const QString& typed)
    {
        m_bench.Run(service, std::move(options), typed);
    }

    // Stands before the references below, which bind to its members in order of declaration. The
    // bench is a struct of its own so that the colour test can build a new one for each export.
    ExportBench m_bench;
    velmoratest::TempDir& m_dir = m_bench.dir;
    UrlRecorder& m_urls = m_bench.urls;
    showmeshtest::PlateRecorder& m_plate = m_bench.plate;
    std::shared_ptr<ScriptedBoxes>& m_boxes = m_bench.boxes;
    std::shared_ptr<orbsession::Photo3DSessionHandler>& m_session = m_bench.session;
};

} // namespace

TEST_F(VideoExportServiceTest, APhotoSessionBecomesThe14SecondBt709VideoItsDialogsChose)
{
    revidovuz::VideoExportService service;
    RunExport(service, ChooseOptions(14), Path("a"));
    EXPECT_EQ(service.OutputPath(), Path("a.mp4"));
    EXPECT_EQ(m_boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#VideoFileSaveSuccess")));

    // Not const, because operator[] inserts an empty string for a missing key, which then fails
    // the comparison.
    std::map<std::string, std::string> probe = Probe(m_dir.File("a.mp4"));
    EXPECT_EQ(probe["codec_name"], "h264");
    EXPECT_EQ(probe["profile"], "Main");
    EXPECT_EQ(probe["width"], "1080");
    EXPECT_EQ(probe["height"], "1080");
    // 14 seconds at 30 frames a second.
    EXPECT_EQ(probe["nb_read_frames"], "420");
    EXPECT_EQ(probe["color_primaries"], "bt709");
    EXPECT_EQ(probe["color_transfer"], "bt709");
    EXPECT_EQ(probe["color_space"], "bt709");
    EXPECT_EQ(probe["color_range"], "tv");

    // The frames keep their colours, in the engine's order.
    const std::vector<std::vector<uint8_t>> pixels = DecodeFirstPixels(m_dir.File("a.mp4"), "rgb24", 3);
    ASSERT_EQ(pixels.size(), 420u);
    // 420 frames over four colours make 105 each: frame 104 gives 416 / 420 = 0 and frame 105
    // gives 420 / 420 = 1.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(Nearest(pixels[i], kColours), int(i * 4 / 420)) << "frame " << i;

    // Fatal on failure, as the caption and suffix of entry 0 are read next.
    ASSERT_EQ(m_plate.Shows(), 1);
    EXPECT_EQ(m_plate.Caption(0), VexaPhrases::Processing());
    EXPECT_EQ(m_plate.Suffix(0), VexaPhrases::Completed().toLower());
    // The plate may close a little after the outcome box, so it is waited for.
    EXPECT_TRUE(WaitFor([&] { return !m_plate.IsShown(); }));
    // The folder is opened, not the video in it.
    EXPECT_EQ(m_urls.Opened(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_dir.Path()))});
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.mp4")})
        << "no temporary file is left";
}

TEST_F(VideoExportServiceTest, TheNameGetsMp4UnlessItEndsInItAndRotatingRightReverses)
{
    const struct
    {
        QString typed;
        QString saved;
        bool rotateRight;
        // Colour indices in playing order. Turning right still starts with frame 0 and then goes
        // backwards: 0, 3, 2, 1. The first row shows that the ending is compared with its case, as
        // b.MP4 still gets .mp4 added.
        std::vector<int> sequence;
    } cases[] = {
        {"b.MP4", "b.MP4.mp4", false, {0, 1, 2, 3}},
        {"c.mp4", "c.mp4", true, {0, 3, 2, 1}},
    };
    // One service makes both videos, so it has to be ready again after a finished run.
    revidovuz::VideoExportService service;
    for (const auto& c : cases) {
        RunExport(service, ChooseOptions(2, c.rotateRight), Path(c.typed.toStdString()));
        EXPECT_EQ(service.OutputPath(), Path(c.saved.toStdString()));
        const std::vector<std::vector<uint8_t>> pixels
            = DecodeFirstPixels(m_dir.File(c.saved.toStdString()), "rgb24", 3);
        ASSERT_EQ(pixels.size(), 60u) << c.saved.toStdString();
        // Each colour lasts 15 of the 60 frames: frame 15 gives 15 * 4 / 60 = 1, which is colour 3
        // when turning right.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(Nearest(pixels[i], kColours), c.sequence[i * 4 / 60]) << c.saved.toStdString() << " " << i;
    }
}

TEST_F(VideoExportServiceTest, BackingOutOfTheOptionsOrTheFileWritesNothing)
{
    revidovuz::VideoExportService service;
    // The first export is cancelled in the options. The second accepts them and is turned down at
    // the file dialog. The null session opens neither, so the counts stay at 2 and 1.
    DialogScript dialog("ExportVideoDialog",
                        {[](QWidget* w) { static_cast<ExportVideoDialog*>(w)->CancelButton()->click(); },
                         ChooseOptions(2)});
    DialogScript file("QFileDialog", {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
    service.Export(m_session.get());
    service.Export(m_session.get());
    service.Export(nullptr);
    EXPECT_EQ(dialog.StepsRun(), 2);
    EXPECT_EQ(file.StepsRun(), 1);
    // Nothing has started, so this can be checked at once without pumping events.
    EXPECT_FALSE(service.IsRunning());
    EXPECT_EQ(m_plate.Shows(), 0);
    EXPECT_TRUE(QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(VideoExportServiceTest, AnHevcVideoIsWarnedAboutFirstAndNoEndsTheExport)
{
    ASSERT_TRUE(m_session->SetVideos({vstreams::OpenFileStream(loadingfixtures::Path("hevc.mp4"),
                                                               vstreams::OpenMode::Read)}));
    // m_boxes refers to the bench's own pointer, so the new recorder takes the place of the old
    // one there as well. Its scripted answer is the second button, here the refusal.
    m_boxes = ScriptedBoxes::Install({BoxAnswer::Second});
    revidovuz::VideoExportService service;
    DialogScript dialog("ExportVideoDialog", {ChooseOptions(2)});
    service.Export(m_session.get());
    const QString key = QStringLiteral("#HEVCLongProcessing");
    ASSERT_EQ(m_boxes->Texts().size(), 1u);
    const QString shown = m_boxes->Texts()[0];
    EXPECT_TRUE(shown == key || shown == TranslatorMessage::Tr(key)) << shown.toStdString();
    // The warning comes before the options, so a refusal leaves that dialog unopened and needs no
    // script for the file dialog.
    EXPECT_EQ(dialog.StepsRun(), 0);
}

TEST_F(VideoExportServiceTest, AMissingDecoderShowsTheLinkKeepsTheOldFileAndOpensNoFolder)
{
    // The engine reports the missing HEVC decoder for the session's video.
    ASSERT_TRUE(m_session->SetVideos({vstreams::OpenFileStream(loadingfixtures::Path("h264.mp4"),
                                                               vstreams::OpenMode::Read)}));
    ASSERT_TRUE(m_session->SetVideoSettings({{0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true}}));
    {
        // The inner scope closes the file, so its text is on disk before the export begins.
        QFile old(Path("old.mp4"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    // The service gets its video opener from this factory, so the failure does not depend on the
    // decoders installed on the machine.
    revidovuz::VideoExportService service(
        [] { return std::make_shared<loadingfixtures::ScriptedOpening>(1, loadingfixtures::ValidInfo()); });
    RunExport(service, ChooseOptions(2), Path("old.mp4"));
    EXPECT_EQ(m_boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                                           .arg(LinksTable::Instance()->MediaFoundationCodecs()));
    // With an empty link the comparison above would hold although the message led nowhere.
    EXPECT_FALSE(LinksTable::Instance()->MediaFoundationCodecs().isEmpty());
    EXPECT_TRUE(m_urls.Opened().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return !m_plate.IsShown(); }));
    QFile old(Path("old.mp4"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // A failed run has to leave the chosen target untouched, even though replacing it was agreed
    // to.
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.mp4")});
}

namespace {

// Says when the export has begun encoding.
class WatchedService : public revidovuz::VideoExportService
{
public:
    // Has to arrive on another thread than the test's, which blocks on the condition and handles
    // no events meanwhile.
    void OnVideoExportProgress(double fraction) override
    {
        VideoExportService::OnVideoExportProgress(fraction);
        std::lock_guard<std::mutex> lock(mutex);
        // Once set, the flag stays set, so a test that begins waiting late still finds it.
        if (fraction > 1.0 / 6.0)
            encoding = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool encoding = false;
};

} // namespace

TEST_F(VideoExportServiceTest, DestroyingTheServiceWhileItEncodesWaitsForTheFile)
{
    auto service = std::make_unique<WatchedService>();
    {
        // Calls Export() directly, because the RunExport helper would wait for the end and leave
        // no running export to destroy.
        DialogScript dialog("ExportVideoDialog", {ChooseOptions(10)});
        DialogScript file("QFileDialog", {TypeFileName(Path("late.mp4"))});
        service->Export(m_session.get());
        // Without a chosen file no encoding starts, and the wait below, which has no time limit,
        // would not end.
        ASSERT_EQ(file.StepsRun(), 1);
    }
    {
        std::unique_lock<std::mutex> lock(service->mutex);
        // The predicate is tested before sleeping, so progress reported earlier is not missed.
        service->changed.wait(lock, [&] { return service->encoding; });
    }
    service.reset();
    std::map<std::string, std::string> probe = Probe(m_dir.File("late.mp4"));
    // The full 10 seconds at 30 frames a second: the destructor let the run finish instead of
    // cutting it short.
    EXPECT_EQ(probe["nb_read_frames"], "300");
}

namespace {

// The runner's thread, as it writes the export's last log line.
std::atomic<pid_t> g_endingThread{0};

void NoteEndingThread(const QString& text, bool)
{
    // Tied to the wording of the service's log line; if that changes, the test below waits
    // forever. The kernel's thread id is stored, since /proc lists threads by that number.
    if (text.startsWith(QStringLiteral("VideoExportService | export ended")))
        g_endingThread = pid_t(::syscall(SYS_gettid));
}

// Whether the thread has ended or sleeps in a futex wait (a lock, a
// condition, a blocking queued call), read from the kernel.
bool EndedOrWaits(pid_t thread)
{
    char path[64];
    // wchan names the kernel function in which a thread sleeps, such as futex_wait_queue, and
    // reads 0 for one that is running.
    std::snprintf(path, sizeof path, "/proc/self/task/%d/wchan", int(thread));
    const int fd = ::open(path, O_RDONLY);
    // The entry vanishes with its thread, so failing to open it is taken as the end.
    if (fd < 0)
        return true;
    // Zero-filled and read one byte short, so the text stays terminated for strstr().
    char text[64] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return read > 0 && std::strstr(text, "futex") != nullptr;
}

} // namespace

// The studio closed as an export ends: the service goes while the runner's
// thread has its outcome to tell, the GUI thread busy with the closing and
// not back in its event loop. The service waits for the run, so the run
// must not wait for the GUI thread: the outcome is not shown, the file is
// whole, and the service is gone.
TEST_F(VideoExportServiceTest, DestroyingTheServiceAsItsExportEndsDoesNotWaitForTheOutcomeBox)
{
    // Registered once per process, so repeating the test adds no second listener.
    static const bool listening = [] {
        LogHub::AddLogListener(&NoteEndingThread);
        return true;
    }();
    ASSERT_TRUE(listening);
    // Exports of an earlier round may have left their thread's id here.
    g_endingThread = 0;
    auto service = std::make_unique<revidovuz::VideoExportService>();
    const size_t boxesBefore = m_boxes->Texts().size();
    {
        DialogScript dialog("ExportVideoDialog", {ChooseOptions(2)});
        DialogScript file("QFileDialog", {TypeFileName(Path("ending.mp4"))});
        service->Export(m_session.get());
        ASSERT_EQ(file.StepsRun(), 1);
    }
    // No event is handled from here on, as in a closing that tears down.
    while (g_endingThread == 0)
        std::this_thread::yield();
    // Goes on once the runner has ended or is blocked, which puts the destruction at the moment
    // when the outcome is still pending.
    while (!EndedOrWaits(g_endingThread))
        std::this_thread::yield();
    // Would hang here if the run were waiting for the GUI thread.
    service.reset();
    // Gives a call left in the queue its chance to show a box, which the next check rules out.
    QApplication::processEvents();
    EXPECT_EQ(m_boxes->Texts().size(), boxesBefore) << "an outcome shown for a service that went";
    std::map<std::string, std::string> probe = Probe(m_dir.File("ending.mp4"));
    EXPECT_EQ(probe["nb_read_frames"], "60");
}

TEST_F(VideoExportServiceTest, AnOddSizeIsEncodedOnePixelSmaller)
{
    revidovuz::VideoExportService service;
    // Main profile video stores colour at half resolution in both directions, so its sides have to
    // be even: 121 becomes 120.
    RunExport(service, ChooseOptions(2, false, 121), Path("odd"));
    EXPECT_EQ(m_boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#VideoFileSaveSuccess")));
    std::map<std::string, std::string> probe = Probe(m_dir.File("odd.mp4"));
    EXPECT_EQ(probe["width"], "120");
    EXPECT_EQ(probe["height"], "120");
    EXPECT_EQ(probe["nb_read_frames"], "60");
}

namespace {

// The engine's colour settings with a GPU colour processor.
class VideoExportColourTest : public KeptBuild
{
protected:
    // The red of the first frame's middle with the engine's brightness.
    int ExportedRed(float brightness, const std::string& name)
    {
        // A new bench for each call, built before the colour settings are touched because its
        // constructor resets the engine. Its folder goes with it, so the pixel is read before
        // returning.
        ExportBench bench;
        std::string log;
        const std::unique_ptr<VexaImgProc::IImgProcFactory> factory = VexaImgProc::MakeImgProcFactory(log);
        EXPECT_TRUE(factory) << log;
        // ASSERT macros cannot be used in a function that returns a value, so -1 stands for no
        // result and fails the caller's check for a positive red.
        if (!factory)
            return -1;
        VexaImgProc::ColorSettings& colours = VexaImgProc::GetImgProcLib()->GetColorSettings();
        // release() gives up the pointer, so the factory's result is no longer deleted here.
        colours.SetColorProcessor(factory->NewColorProcessor().release());
        colours.SetBrightness(brightness);
        colours.SaveState();
        revidovuz::VideoExportService service;
        bench.Run(service, ChooseOptions(2), bench.Path(name));
        const std::vector<std::vector<uint8_t>> pixels = DecodeFirstPixels(bench.dir.File(name), "rgb24", 3);
        // The first frame is the solid red one, 220 of 255, which leaves room for a brighter
        // value.
        return pixels.empty() ? -1 : pixels[0][0];
    }
};

} // namespace

TEST_F(VideoExportColourTest, ABrightnessEditOnTheEngineShowsInTheVideo)
{
    const int plain = ExportedRed(0.0f, "plain.mp4");
    const int brighter = ExportedRed(0.3f, "bright.mp4");
    ASSERT_GT(plain, 0);
    // The margin of 5 keeps small encoding differences from passing as an effect of the
    // brightness.
    EXPECT_GT(brighter, plain + 5) << "plain " << plain << ", brighter " << brighter;
}

#include "VideoExportServiceTest.moc"
