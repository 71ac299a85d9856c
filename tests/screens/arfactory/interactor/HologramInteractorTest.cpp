/*
 * Tests the exchange of a photo session's frames and masks with files: export to a ZIP or a
 * folder, checking and importing edited images, and the AR settings that depend on the masks. The
 * interactor reports its outcomes through a delegate, possibly from another thread, so a test
 * resets the recorder, starts an operation and waits for its outcome before it looks at any
 * result. Frames live in an engine shared by the whole process, which the fixture empties before
 * and after each test. External zip, unzip and pngcheck programs judge the files independently of
 * the code that wrote them.
 */
#include "screens/arfactory/interactor/HologramInteractor.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"
#include "screens/arfactory/interactor/HologramSourceArrays.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HeldTell.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Records what the interactor reports, from whichever thread.
class RecordingDelegate : public IHologramInteractorDelegate
{
public:
    // Progress only stores the latest value and wakes nobody; the waiting thread is woken by an
    // outcome.
    void OnExportProgress(int percent) override { Set(lastExportPercent, percent); }
    void OnFinishExport(bool ok) override { Finish(exportOk, ok); }
    void OnImportProgress(int percent) override { Set(lastImportPercent, percent); }
    void OnFinishImport(bool ok) override { Finish(importOk, ok); }
    void OnFinishCheckInputFiles(bool usable) override { Finish(checkUsable, usable); }

    // Waits (a generous ceiling) for the next outcome of that kind.
    bool Wait(int& outcome)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before sleeping, so an outcome that came before the call is not
        // missed. The result tells that something arrived, not that it succeeded: a failure stores
        // 0, which also ends the wait. Callers therefore check the field afterwards.
        const bool arrived
            = m_changed.wait_for(lock, std::chrono::minutes(3), [&] { return outcome != kPending; });
        return arrived;
    }
    void Reset()
    {
        // Has to run before an operation starts. Otherwise Wait would return at once with the
        // previous outcome, or a quick new outcome would be wiped. The percentages are left as
        // they are.
        std::lock_guard<std::mutex> lock(m_mutex);
        exportOk = importOk = checkUsable = kPending;
    }

    // Must differ from 0 and 1, the two values that Finish stores.
    static constexpr int kPending = -1;
    int exportOk = kPending;
    int importOk = kPending;
    int checkUsable = kPending;
    int lastExportPercent = -1;
    int lastImportPercent = -1;

private:
    void Set(int& field, int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        field = value;
    }
    void Finish(int& field, bool value)
    {
        {
            // The inner block releases the mutex before the notification, so the woken thread can
            // take it without waiting again.
            std::lock_guard<std::mutex> lock(m_mutex);
            field = value ? 1 : 0;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Arguments are passed one by one without a shell, so paths with spaces need no quoting.
QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    // Error output joins the normal output, so a failing assertion can print everything the tool
    // said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // This also fails when the program could not be started, for instance because it is not
    // installed.
    EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll());
}

class HologramSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto engine = VexaImgProc::GetImgProcLib();
        // The engine is a single shared object, and frames left by an earlier test would change
        // the counts here.
        ASSERT_TRUE(engine->Reset());
        engine->ClearState();
        // The session keeps its temporary files inside the test's own folder, so they disappear
        // with it.
        m_temp = vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("session-temp")).toStdString());
        ASSERT_TRUE(m_temp);
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(m_temp);
        m_session->CreateSession();
        ASSERT_TRUE(m_session->GetSession());
        m_arData = std::make_shared<ARSessionData>();
        m_interactor = std::make_unique<HologramInteractor>(m_arData);
        m_interactor->SetDelegate(m_delegate);
    }

    void TearDown() override
    {
        // The interactor goes before the engine's frames are dropped under it. One test moves the
        // interactor away, and resetting the empty pointer is then harmless.
        m_interactor.reset();
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
    }

    // Frame i is a grey level of its own, so frames can be told apart.
    void AddFrames(int count, int width = 64, int height = 48)
    {
        // Frames are appended to those already loaded, so a test that wants an exact count for a
        // second time must reset the engine first. The index is stored in an 8-bit channel, which
        // keeps up to 256 frames distinct.
        auto engine = VexaImgProc::GetImgProcLib();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(height, width, CV_8UC3, cv::Scalar(i, 100, 200))));
    }

    // Marks the session as saved so that later changes can be seen to clear that mark. The path is
    // set first, because exported files take their names from it.
    void Open(const QString& sessionFile)
    {
        m_session->SetSessionPath(sessionFile);
        m_session->SetSessionSaved(true);
        m_interactor->SetSession(m_session);
        ASSERT_TRUE(m_interactor->IsReady());
    }

    QString Folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    QStringList ExportToFolder(const QString& name)
    {
        // The recorder is cleared before the start, since the export may finish at any moment
        // after it.
        m_delegate->Reset();
        const QString folder = Folder(name);
        EXPECT_TRUE(m_interactor->ExportFramesToFolder(folder));
        EXPECT_TRUE(m_delegate->Wait(m_delegate->exportOk));
        EXPECT_EQ(m_delegate->exportOk, 1);
        // Sorted by name, which equals frame order thanks to the zero-padded numbers.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // False stands for both a refused start and a failed end; a test that must tell them apart
    // calls the interactor itself.
    bool ExportToZip(const QString& target)
    {
        m_delegate->Reset();
        if (!m_interactor->ExportFramesToZip(target))
            return false;
        EXPECT_TRUE(m_delegate->Wait(m_delegate->exportOk));
        return m_delegate->exportOk == 1;
    }

    // Gives count equal masks of the stated size, 255 inside keep and 0 elsewhere. The box must
    // lie within the image, or OpenCV throws when the region is taken.
    std::shared_ptr<vimage::IImageContainer> MaskContainer(int width, int height, const cv::Rect& keep, int count)
    {
        auto stream = m_temp->CreateTempFile(std::string(), false);
        auto builder = vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), stream);
        cv::Mat mask = cv::Mat::zeros(height, width, CV_8UC1);
        mask(keep).setTo(255);
        // Each entry gets its own copy of the pixels, so no image depends on the local matrix.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(builder->Add(vimage::opencv::MakeImage(mask.clone())));
        return builder->Finish();
    }

    // Declared first and therefore destroyed last, after the temporary folder, the session and the
    // interactor that use files in it.
    QTemporaryDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<ARSessionData> m_arData;
    std::shared_ptr<RecordingDelegate> m_delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<HologramInteractor> m_interactor;
};

TEST_F(HologramSession, ZipExportHoldsNumberedRgbaPngsOfTheSession)
{
    AddFrames(36);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    // The space in the name checks that the path is taken as a whole.
    const QString target = m_dir.filePath(QStringLiteral("shoe frames.zip"));
    ASSERT_TRUE(ExportToZip(target));
    EXPECT_EQ(m_delegate->lastExportPercent, 100);

    // This option prints bare entry names in archive order, so the comparison also covers the
    // order of the entries and rejects extra ones.
    const QString listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), target});
    QStringList expected;
    // The last index is 35, so all numbers have two digits: shoe_00.png to shoe_35.png.
    for (int i = 0; i < 36; ++i)
        expected << QStringLiteral("shoe_%1.png").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts), expected);
    // Starts at a value that cannot pass for success.
    int code = -1;
    // Unpacks in memory and verifies each entry's checksum without writing files.
    const QString tested = RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), target}, &code);
    EXPECT_EQ(code, 0) << tested.toStdString();

    const QString extracted = Folder(QStringLiteral("extracted"));
    RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), target, QStringLiteral("-d"), extracted}, &code);
    ASSERT_EQ(code, 0);
    const QString checked = RunTool(QStringLiteral("pngcheck"),
                                {QDir(extracted).filePath(QStringLiteral("shoe_00.png")),
                                 QDir(extracted).filePath(QStringLiteral("shoe_35.png"))},
                                &code);
    EXPECT_EQ(code, 0) << checked.toStdString();
    // One match for each of the two files given, the first and the last frame.
    EXPECT_EQ(checked.count(QStringLiteral("64x48, 32-bit RGB+alpha")), 2) << checked.toStdString();
    // No stored masks: every pixel is kept.
    const cv::Mat frame = cv::imread(QDir(extracted).filePath(QStringLiteral("shoe_07.png")).toStdString(),
                                     cv::IMREAD_UNCHANGED);
    // Reading unchanged keeps the alpha channel; the default mode would drop it and return three
    // channels.
    ASSERT_EQ(frame.channels(), 4);
    std::vector<cv::Mat> planes;
    cv::split(frame, planes);
    // The comparison marks pixels that are not fully opaque, and there must be none.
    EXPECT_EQ(cv::countNonZero(planes[3] != 255), 0);
}

TEST_F(HologramSession, ExportedNamesFollowTheSessionAndTheFrameCount)
{
    struct Case
    {
        QString sessionFile; // empty: a session without a path
        int frames;
        QString first;
        QString last;
    };
    // The number of digits follows the last index, not the count: 100 frames end at 99 and need
    // two digits, 101 frames end at 100 and need three. Only the last suffix is cut from the
    // session's name, so a.b.vxm gives "a.b", and a session without a path falls back to "image".
    const QList<Case> cases{
        {QStringLiteral("a.b.vxm"), 3, QStringLiteral("a.b_0.png"), QStringLiteral("a.b_2.png")},
        {QString(), 2, QStringLiteral("image_0.png"), QStringLiteral("image_1.png")},
        {QStringLiteral("one.vxm"), 1, QStringLiteral("one_0.png"), QStringLiteral("one_0.png")},
        {QStringLiteral("hundred.vxm"), 100, QStringLiteral("hundred_00.png"), QStringLiteral("hundred_99.png")},
        {QStringLiteral("more.vxm"), 101, QStringLiteral("more_000.png"), QStringLiteral("more_100.png")},
    };
    int folder = 0;
    for (const Case& c : cases) {
        // Without this, each case would add its frames to those of the case before.
        VexaImgProc::GetImgProcLib()->Reset();
        AddFrames(c.frames, 8, 6);
        Open(c.sessionFile.isEmpty() ? QString() : QDir(m_dir.path()).filePath(c.sessionFile));
        // A folder of its own for each case, so the count is not raised by earlier exports.
        const QStringList names = ExportToFolder(QStringLiteral("out%1").arg(folder++));
        ASSERT_EQ(names.size(), c.frames) << c.first.toStdString();
        EXPECT_EQ(names.first(), c.first);
        EXPECT_EQ(names.last(), c.last);
    }
}

using velmoratest::FileSizeLimit;

TEST_F(HologramSession, AFailedZipExportKeepsTheExistingTarget)
{
    // The frames are larger than in the other tests so that the archive outgrows the limit of 4096
    // bytes set below.
    AddFrames(12, 200, 150);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    // A first export reads every frame, so the limit meets only the export's
    // own writes.
    ASSERT_TRUE(ExportToZip(m_dir.filePath(QStringLiteral("first.zip"))));
    const QString target = m_dir.filePath(QStringLiteral("kept.zip"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the operator's earlier archive");
    }
    {
        // The limit holds only inside this block; it has to be gone before the later export, which
        // must succeed.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(ExportToZip(target));
    }
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the operator's earlier archive"));
    // The trailing star also catches names such as kept.zip with something added, so a
    // half-written file left behind would be seen.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.zip*")}, QDir::Files), (QStringList{"first.zip", "kept.zip"}));
    // Without the limit the same export replaces it.
    m_delegate->Reset();
    // Started directly, not through the helper, so that a refused start and a failed end give
    // different messages.
    ASSERT_TRUE(m_interactor->ExportFramesToZip(target));
    ASSERT_TRUE(m_delegate->Wait(m_delegate->exportOk));
    ASSERT_EQ(m_delegate->exportOk, 1) << QDir(m_dir.path()).entryList().join(' ').toStdString();
    int code = -1;
    RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), target}, &code);
    EXPECT_EQ(code, 0);
}

// Follows one round trip: export, paint the alpha channel outside the program, check, import,
// commit, and export again. The same box must come out at every stage.
TEST_F(HologramSession, PaintedExportComesBackAsTheSessionsUserMasks)
{
    AddFrames(6, 64, 48);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    const QString exported = m_dir.filePath(QStringLiteral("export.zip"));
    ASSERT_TRUE(ExportToZip(exported));
    const QString edit = Folder(QStringLiteral("edit"));
    int code = -1;
    RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), exported, QStringLiteral("-d"), edit}, &code);
    ASSERT_EQ(code, 0);

    // The operator keeps only a box of every frame.
    const cv::Rect painted(10, 5, 30, 20);
    const QStringList names = QDir(edit).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 6);
    // Only alpha changes: it is cleared everywhere and set to 255 in the box. The colours stay, so
    // the import has to take the mask from the alpha channel.
    for (const QString& name : names) {
        const std::string path = QDir(edit).filePath(name).toStdString();
        cv::Mat image = cv::imread(path, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(image.channels(), 4);
        std::vector<cv::Mat> planes;
        cv::split(image, planes);
        planes[3].setTo(0);
        planes[3](painted).setTo(255);
        cv::merge(planes, image);
        ASSERT_TRUE(cv::imwrite(path, image));
    }
    const QString edited = m_dir.filePath(QStringLiteral("edited.zip"));
    QProcess zip;
    // Running zip inside the folder stores plain file names, the same form as in the exported
    // archive.
    zip.setWorkingDirectory(edit);
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), edited} + names);
    ASSERT_TRUE(zip.waitForFinished(180000));
    ASSERT_EQ(zip.exitCode(), 0);

    m_delegate->Reset();
    // The check has to come first: ImportMasksFromInput takes no path and works on the input
    // checked here.
    ASSERT_TRUE(m_interactor->CheckInputZip(edited));
    ASSERT_TRUE(m_delegate->Wait(m_delegate->checkUsable));
    EXPECT_EQ(m_delegate->checkUsable, 1);
    EXPECT_EQ(m_interactor->GetInputCheckResult().code, InputFilesCheckResult::kComplete);

    ASSERT_TRUE(m_interactor->ImportMasksFromInput());
    ASSERT_TRUE(m_delegate->Wait(m_delegate->importOk));
    // The error code is printed because a bare 0 would not tell why the import failed.
    ASSERT_EQ(m_delegate->importOk, 1) << m_interactor->GetImportError().code;
    EXPECT_EQ(m_delegate->lastImportPercent, 100);
    EXPECT_TRUE(m_interactor->HasMasks());
    // Stored as x, y, width and height, here 10, 5, 30 and 20.
    EXPECT_EQ(m_arData->maskBoundary, (std::array<int32_t, 4>{{painted.x, painted.y, painted.width, painted.height}}));

    // Importing alone leaves the session untouched; the masks become the session's own only on the
    // commit.
    EXPECT_FALSE(m_interactor->HasUserMasks());
    m_interactor->CommitMasks();
    EXPECT_TRUE(m_interactor->HasUserMasks());
    EXPECT_EQ(m_session->GetUserMasks(), m_arData->masks);
    EXPECT_TRUE(m_session->IsARMasked());
    // Open had marked the session as saved, so the commit itself must have cleared the mark.
    EXPECT_FALSE(m_session->IsSessionSaved());
    const auto stored = m_session->GetUserMaskImages();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Count(), 6u);
    // The last of the six masks is looked at, so a container filled only at its start would not
    // pass.
    EXPECT_EQ(vimage::opencv::CalculateMaskBoundary(stored->GetImage(5)), painted);

    // The next export carries the committed masks as alpha.
    const QStringList again = ExportToFolder(QStringLiteral("again"));
    ASSERT_EQ(again.size(), 6);
    const cv::Mat reexported
        = cv::imread(QDir(m_dir.filePath(QStringLiteral("again"))).filePath(again.last()).toStdString(),
                     cv::IMREAD_UNCHANGED);
    ASSERT_EQ(reexported.channels(), 4);
    cv::Mat alpha;
    cv::extractChannel(reexported, alpha, 3);
    // The box around the pixels with non-zero alpha must be the painted one, with no shift or
    // spread by a pixel.
    EXPECT_EQ(cv::boundingRect(alpha), painted);
}

TEST_F(HologramSession, ImportFailuresNameTheirFileOnlyWhenItIsListed)
{
    AddFrames(4, 64, 48);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    // Three images for four frames: no frame is concerned.
    auto images = vimage::CreateImageContainerFromEntries(nullptr, {});
    auto wrongCount = MaskContainer(64, 48, cv::Rect(0, 0, 8, 8), 3);
    m_delegate->Reset();
    // A wrong number of images is not refused at the start: the call returns true and the failure
    // arrives as the outcome. A null array, at the end of this test, is refused at once and gives
    // no outcome to wait for.
    ASSERT_TRUE(m_interactor->ImportMasks(wrongCount->GetImages()));
    ASSERT_TRUE(m_delegate->Wait(m_delegate->importOk));
    EXPECT_EQ(m_delegate->importOk, 0);
    const auto error = m_interactor->GetImportError();
    EXPECT_EQ(error.code, HologramInteractor::InvalidImages);
    // The count as a whole is wrong, so there is no single file to blame.
    EXPECT_TRUE(error.fileName.isEmpty());
    EXPECT_FALSE(m_interactor->HasMasks());
    EXPECT_FALSE(m_interactor->ImportMasks(nullptr));
}

// A delegate that owns its interactor, as the step's presenter does, and
// whose last outside hold goes while the import tells it its end.
class OwningDelegate : public IHologramInteractorDelegate
{
public:
    explicit OwningDelegate(std::unique_ptr<HologramInteractor> interactor) : interactor(std::move(interactor)) {}
    // The thread is kept in a static member because it is read after the object is gone.
    ~OwningDelegate() override { destroyedOnThread = std::this_thread::get_id(); }
    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int) override {}
    void OnFinishCheckInputFiles(bool) override {}
    // Keeps the reporting thread inside this call while the test gives up its own reference to the
    // delegate.
    void OnFinishImport(bool) override { hold.HoldTheTeller(); }

    std::unique_ptr<HologramInteractor> interactor;
    velmoratest::HeldTell hold;
    static std::thread::id destroyedOnThread;
};
std::thread::id OwningDelegate::destroyedOnThread;

// The user leaves the step while its import ends: the presenter, and with
// it the interactor and the import's worker, go on the GUI thread once the
// worker has told its end, not on the worker (which would join itself).
TEST_F(HologramSession, AnOwnerReleasedWhileTheImportTellsItsEndGoesOnTheGuiThread)
{
    AddFrames(4, 64, 48);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    auto masks = MaskContainer(64, 48, cv::Rect(8, 4, 32, 40), 4);
    // The fixture's interactor moves into the delegate, so destroying the delegate destroys the
    // interactor too.
    auto owner = std::make_shared<OwningDelegate>(std::move(m_interactor));
    owner->interactor->SetDelegate(owner);
    // An empty id means "not destroyed yet"; clearing it keeps the result of an earlier run from
    // counting.
    OwningDelegate::destroyedOnThread = std::thread::id();
    ASSERT_TRUE(owner->interactor->ImportMasks(masks->GetImages()));
    // The shared pointer is given up during the next call, and the raw pointer reaches the member
    // without adding a reference that would keep the owner alive.
    OwningDelegate* seen = owner.get();
    ASSERT_TRUE(seen->hold.ReleaseWhileHeld(owner));
    // The destruction may come after the call has returned, so the test waits for the id to change
    // before comparing it.
    EXPECT_TRUE(velmoratest::WaitUntil([] { return OwningDelegate::destroyedOnThread != std::thread::id(); }));
    // The test body runs on the GUI thread, so its own id is the expected one.
    EXPECT_EQ(OwningDelegate::destroyedOnThread, std::this_thread::get_id());
}

TEST_F(HologramSession, ARSettingsAndTheOtherDimension)
{
    AddFrames(2, 64, 48);
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    // A width of 0 is not usable, so no dimensions are stored although the height of 0.4 is valid,
    // and the width then reads as -1. The other settings are taken over all the same.
    m_interactor->UpdateARSettings(0.0, 0.4, 1.5, true, true, 12.0);
    EXPECT_TRUE(m_session->GetARSessionData().dimensions.empty());
    EXPECT_EQ(m_interactor->GetWidth(), -1.0);
    EXPECT_EQ(m_interactor->GetScaling(), 1.5);
    EXPECT_TRUE(m_interactor->IsPlaceable());
    EXPECT_TRUE(m_interactor->IsAutoRotation());
    EXPECT_EQ(m_interactor->GetAutoRotationTime(), 12.0);
    EXPECT_FALSE(m_session->IsSessionSaved());
    // With both sizes above zero the pair is stored, width first.
    m_interactor->UpdateARSettings(0.3, 0.6, 1.0, false, false, 10.0);
    EXPECT_EQ(m_session->GetARSessionData().dimensions, (std::vector<double>{0.3, 0.6}));
    EXPECT_EQ(m_interactor->GetHeight(), 0.6);

    // No masks yet.
    EXPECT_EQ(m_interactor->ComputeOtherDimension(30), -1.0);
    // Set directly, because the calculation needs masks in use and their boundary but no import.
    m_arData->masks = MaskContainer(64, 48, cv::Rect(0, 0, 8, 8), 2);
    m_arData->useMasksInAR = true;
    struct Case
    {
        std::array<int32_t, 4> boundary;
        int rotation;
        double value;
        double expected;
    };
    // The result is the value times width over height of the boundary: 30 * 400 / 800 = 15. A
    // quarter turn swaps the sides, so 90 and 270 degrees give 30 * 800 / 400 = 60, while 180
    // behaves like 0. A negative value, a height of 0 or a negative corner gives -1.
    for (const Case& c : {Case{{{0, 0, 400, 800}}, 0, 30, 15}, Case{{{0, 0, 400, 800}}, 90, 30, 60},
                          Case{{{0, 0, 400, 800}}, 270, 30, 60}, Case{{{0, 0, 400, 800}}, 180, 30, 15},
                          Case{{{0, 0, 400, 800}}, 0, -1, -1}, Case{{{0, 0, 400, 0}}, 0, 30, -1},
                          Case{{{-1, 0, 400, 800}}, 0, 30, -1}}) {
        auto& transform = VexaImgProc::GetImgProcLib()->GetTransform();
        transform.SetRotation(c.rotation);
        transform.SaveState();
        m_arData->maskBoundary = c.boundary;
        EXPECT_DOUBLE_EQ(m_interactor->ComputeOtherDimension(c.value), c.expected)
            << c.boundary[2] << "x" << c.boundary[3] << " at " << c.rotation << " for " << c.value;
    }
    m_interactor->SetUseMasks(false);
    EXPECT_EQ(m_interactor->ComputeOtherDimension(30), -1.0);
}

TEST_F(HologramSession, SourceArrays)
{
    // White masks are one shared image.
    const auto white = BuildWhiteMasks(16, 8, 5);
    ASSERT_TRUE(white);
    ASSERT_EQ(white->Count(), 5u);
    // The same pointer at both ends shows that the pixels exist once, however many masks are asked
    // for.
    EXPECT_EQ(white->GetImage(0).get(), white->GetImage(4).get());
    EXPECT_EQ(cv::countNonZero(vimage::opencv::ToMat(white->GetImage(2).get()) != 255), 0);
    // A count of zero gives a null result, not an empty array.
    EXPECT_FALSE(BuildWhiteMasks(16, 8, 0));

    // No frames: nothing.
    EXPECT_FALSE(BuildProcessedFrames(HologramSourceFlags()));
    EXPECT_FALSE(BuildSessionImages(m_session, HologramSourceFlags()));

    // Stored masks go through the frames' crop and turn: the frame whose
    // pixels show the mask's box lines up with the processed mask.
    const cv::Rect box(40, 10, 16, 8);
    auto engine = VexaImgProc::GetImgProcLib();
    cv::Mat frame(48, 64, CV_8UC3, cv::Scalar(0, 0, 0));
    frame(box).setTo(cv::Scalar(255, 255, 255));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(frame.clone()));
    m_session->SetUserMasks(MaskContainer(64, 48, box, 3));
    auto& transform = engine->GetTransform();
    // The crop keeps the right half, columns 32 to 63, so the box at x 40 moves to x 8 and stays
    // fully inside. The rest is 32 wide and 48 high, and the quarter turn makes it 48 by 32, the
    // size expected below.
    transform.SetCropRect(QRectF(0.5, 0.0, 0.5, 1.0));
    transform.SetRotation(90);
    transform.SaveState();
    // Filter and masks are switched off to get the bare geometry: crop and turn, with no alpha
    // added.
    HologramSourceFlags plain;
    plain.withFilter = false;
    plain.withMasks = false;
    const auto frames = BuildProcessedFrames(plain);
    ASSERT_TRUE(frames);
    // The processed frames are passed along with the session, and the masks must come out matching
    // them in number and position.
    const auto masks = BuildSessionMasks(m_session, frames);
    ASSERT_TRUE(masks);
    ASSERT_EQ(masks->Count(), 3u);
    const auto processedFrame = frames->GetImage(2);
    const auto processedMask = masks->GetImage(2);
    ASSERT_TRUE(processedFrame && processedMask);
    EXPECT_EQ(processedMask->Format(), vimage::PixelFormat::Gray);
    EXPECT_EQ(processedFrame->Width(), 48);
    EXPECT_EQ(processedFrame->Height(), 32);
    cv::Mat frameGrey;
    cv::cvtColor(vimage::opencv::ToMat(processedFrame.get()), frameGrey, cv::COLOR_BGR2GRAY);
    // Frame and mask show the same white box, so equal bounds prove that both went through the
    // same crop and turn. The threshold of 128 ignores slight differences in the pixel values.
    EXPECT_EQ(cv::boundingRect(frameGrey > 128), cv::boundingRect(vimage::opencv::ToMat(processedMask.get()) > 128));

    const auto withMasks = BuildSessionImages(m_session, HologramSourceFlags());
    ASSERT_TRUE(withMasks);
    // With masks the images carry an alpha channel; the call with false further down returns plain
    // BGR for the same session.
    EXPECT_EQ(withMasks->GetImage(0)->Format(), vimage::PixelFormat::BGRA);
    std::shared_ptr<vimage::IImageArray> withoutMasks;
    Open(m_dir.filePath(QStringLiteral("shoe.vxm")));
    ASSERT_TRUE(m_interactor->GetSessionImages(false, withoutMasks));
    ASSERT_TRUE(withoutMasks);
    EXPECT_EQ(withoutMasks->GetImage(0)->Format(), vimage::PixelFormat::BGR);

    // Stored masks that do not match the frames in number.
    m_session->SetUserMasks(MaskContainer(64, 48, box, 2));
    // Two masks for three frames: the whole result is refused, with no frame left silently
    // unmasked.
    EXPECT_FALSE(BuildSessionImages(m_session, HologramSourceFlags()));
}

TEST_F(HologramSession, WithoutATemporaryFolderNothingStarts)
{
    AddFrames(2);
    // This handler is made without a temporary folder, the only thing that sets it apart from the
    // fixture's session.
    auto bare = std::make_shared<orbsession::Photo3DSessionHandler>();
    bare->CreateSession();
    // No delegate is set, so the refusals below must show in the return values alone.
    HologramInteractor interactor(std::make_shared<ARSessionData>());
    interactor.SetSession(bare);
    EXPECT_FALSE(interactor.IsReady());
    EXPECT_FALSE(interactor.ExportFramesToZip(m_dir.filePath(QStringLiteral("x.zip"))));
    EXPECT_FALSE(interactor.ExportFramesToFolder(m_dir.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(interactor.CheckInputZip(m_dir.filePath(QStringLiteral("x.zip"))));
    EXPECT_FALSE(interactor.ImportMasksFromInput());
    // A refused export must not even leave an empty target behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("x.zip"))));
}

} // namespace
