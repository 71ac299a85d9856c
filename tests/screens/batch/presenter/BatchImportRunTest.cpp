/*
 * Runs whole batch imports in the program's real window and checks the outcome in the item
 * records, the log window and the containers written to disc. The fixture empties the container
 * folder, answers message boxes from a script and can fake the free disc space; OpenBatch brings
 * up the batch screen, and RunImport starts the import that fits the list and reads the statuses
 * from the log window before closing it. Faults are injected from handlers of the presenter's
 * progress signals, which are called directly in the emitting thread, so the thread tells
 * processing from saving. One test starts this program again as a child that kills itself during a
 * write.
 */
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "tests/video/processing/import/TurnClips.h"

#include "formats/vxm/IVXMContainer.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchImportFiles.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/browser/items/IBrowsingManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>
#include <QThread>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace modetest {
namespace {

// Only the effect on the environment matters here: it has to happen before the QApplication is
// built.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Pixels by which the content moves from one photo to the next.
constexpr int kStep = 3;
constexpr int kPhotos = 12;

QString OutputDir()
{
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_import");
    QDir().mkpath(dir);
    return dir;
}

// A smooth random texture wider than the photos: photos cut from it at
// growing offsets show content moving left, as a counter-clockwise turn.
cv::Mat Texture(int width, int seed)
{
    cv::Mat texture(kHeight, width, CV_8UC3);
    // A fixed seed makes the same pixels in each run, and two series with equal arguments get
    // identical photos.
    cv::RNG rng(seed);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 255);
    // With a zero kernel size OpenCV derives the kernel from the sigma of 3. The blur turns
    // single-pixel noise into shapes that can be followed from photo to photo.
    cv::GaussianBlur(texture, texture, cv::Size(0, 0), 3.0);
    return texture;
}

// Photos of a turning product: content moving right (clockwise) unless
// counterClockwise; with alpha, a transparent margin around the product.
void WriteSeries(const QString& folder, bool counterClockwise, bool alpha, int count = kPhotos)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Wide enough for the largest offset: with 12 photos that is 10 + 3 * 12 = 46, and 46 + 320 =
    // 366 stays within the 376 columns. A cut outside the texture would make OpenCV throw.
    const cv::Mat texture = Texture(kWidth + kStep * count + 20, 7);
    for (int k = 0; k < count; ++k) {
        // With 12 photos the offsets grow 10, 13, ... 43 for a counter-clockwise turn and fall 46,
        // 43, ... 13 for a clockwise one.
        const int offset = counterClockwise ? 10 + kStep * k : 10 + kStep * (count - k);
        cv::Mat photo = texture(cv::Rect(offset, 0, kWidth, kHeight)).clone();
        // The numbers are not padded, so from ten photos on the right sequence depends on the
        // natural order of the folder listing.
        const QString name = QStringLiteral("%1/IMG_%2.%3").arg(folder).arg(k + 1).arg(alpha ? "png" : "JPG");
        if (alpha) {
            cv::Mat bgra;
            cv::cvtColor(photo, bgra, cv::COLOR_BGR2BGRA);
            // Clears the whole picture, alpha included, so that only the rectangle copied back
            // below is opaque.
            bgra.setTo(cv::Scalar(0, 0, 0, 0));
            // A view into bgra, not a copy. It has the size and type of source, so copyTo writes
            // through it into the picture and allocates nothing new.
            cv::Mat inner = bgra(cv::Rect(40, 30, kWidth - 80, kHeight - 60));
            cv::Mat source;
            cv::cvtColor(photo(cv::Rect(40, 30, kWidth - 80, kHeight - 60)), source, cv::COLOR_BGR2BGRA);
            source.copyTo(inner);
            ASSERT_TRUE(cv::imwrite(name.toStdString(), bgra));
        } else {
            ASSERT_TRUE(cv::imwrite(name.toStdString(), photo));
        }
    }
}

// Two files, because a folder with a single photo is already refused when it is added; this one
// gets into the list and fails only during the run.
void WriteBadSeries(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"/IMG_1.jpg", "/IMG_2.jpg"}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no photo");
    }
}

// Sorted by name, which is why the tests can compare it with a literal list whatever the order of
// import.
QStringList Containers()
{
    return QDir(DataPaths::View3D()).entryList({QStringLiteral("*.vxm")}, QDir::Files, QDir::Name);
}

using velmoratest::StubDiskSpace;

// What the stub reports of a full disc.
constexpr uint64_t kFullDisc = 1024;

using velmoratest::FileSizeLimit;

// Each test begins with an empty container folder and its own source directory. A test that needs
// particular answers replaces boxes after the screen is open.
class BatchImportRunTest : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        // Containers of an earlier test would change both the lists compared here and the names
        // given to new files.
        QDir(DataPaths::VXMDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::View3D()));
        // Installed before the base class builds the program, so a box that appears during its
        // start is answered as well and cannot block the test.
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
        ProgramModesTest::SetUp();
    }
    void TearDown() override
    {
        // The program goes down first, while the scripted answers are still in place for a box it
        // may show on the way.
        ProgramModesTest::TearDown();
        boxes.reset();
    }

    // The window on the X server, so that screenshots show what an
    // operator sees.
    void ShowWindow()
    {
        window->move(0, 0);
        window->resize(1400, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The window with the progress window (a window of its own) drawn over
    // it where it stands.
    void SaveScreenshot(const QString& file, QWidget* over = nullptr)
    {
        QApplication::processEvents();
        QImage image = window->grab().toImage();
        if (over && over->isVisible()) {
            QPainter painter(&image);
            // grab() holds the window alone and not other top-level windows, so the second one is
            // painted in at the difference of their screen positions.
            painter.drawPixmap(over->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), over->grab());
        }
        EXPECT_TRUE(image.save(OutputDir() + '/' + file));
    }

    // Returns null when the mode has no screen or does not finish loading in time, so callers
    // assert the result before they use it.
    BatchPresenter* OpenBatch()
    {
        ModeHistory::Global().Reset({0, 15});
        SwitchViewMode(37);
        QApplication::processEvents();
        auto* mode = ModeAs<BatchMode>(37);
        if (!mode || !mode->GetScreen())
            return nullptr;
        BatchPresenter* presenter = mode->GetScreen();
        // The table must exist, the loading job must have ended and the view must be visible; a
        // test that starts earlier could collide with the job still running.
        const bool loaded = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return presenter->GetView()->GetTableView() != nullptr && !presenter->IsJobRunning()
                && presenter->GetView()->ViewWidget()->isVisibleTo(window.get());
        });
        return loaded ? presenter : nullptr;
    }

    QString Folder(const char* name) const { return QString::fromStdString(sources.File(name)); }

    // Runs the import that matches the list and waits for its log; the
    // log's rows are the statuses it showed.
    std::vector<int> RunImport(BatchPresenter& presenter, const QString& screenshot = QString())
    {
        std::vector<int> statuses;
        // The script has to be in place before the import starts, because the log opens from
        // within the run and waits there for its Ok.
        screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
            auto* batchLog = static_cast<VexaBatchLog*>(w);
            for (int row = 0; row < batchLog->LogModel().rowCount(); ++row)
                statuses.push_back(batchLog->LogModel().GetEntryStatus(row));
            // The picture is taken while the log is still open, before the click below closes it.
            if (!screenshot.isEmpty())
                batchLog->grab().save(OutputDir() + '/' + screenshot);
            batchLog->Form().btnOk->click();
        }});
        if (presenter.GetView()->GetViewMode() == Photos)
            presenter.StartPhotoImport();
        else
            presenter.StartVideoImport();
        // A video's turn search takes long on a loaded machine: the bound is
        // a hang's, several of the helper's minutes.
        bool ended = false;
        // Up to eight waits in a row, each with the time limit of the helper; the loop stops as
        // soon as the run has ended.
        for (int minute = 0; minute < 8 && !ended; ++minute)
            ended = velmoratest::WaitUntil([&] {
                QApplication::processEvents();
                // Both are needed: the log must have been handled once, and the presenter must
                // have finished the work that follows it.
                return !presenter.IsJobRunning() && log.StepsRun() == 1;
            });
        EXPECT_TRUE(ended) << "the run ends with its log";
        if (!ended)
            for (const std::string& line : LogLines())
                if (line.find("Batch") != std::string::npos || line.find("ideo") != std::string::npos)
                    std::printf("log: %s\n", line.c_str());
        return statuses;
    }

    // Returns a copy of the list whose shared pointers keep the records alive. Tests take it
    // before a run, because items that were imported leave the model afterwards.
    BatchItems Items(BatchPresenter& presenter) const { return presenter.GetView()->GetBatchModel()->GetItems(); }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    velmoratest::ScopedDiskSpace disk;
    velmoratest::TempDir sources;
};

// Gives -1 for an item that carries no status, a value none of the expected statuses has.
int Status(const SpItemData& item)
{
    const auto* record = dynamic_cast<const StatusedItemData*>(item.get());
    return record ? record->status : -1;
}

ImportFailType FailType(const SpItemData& item)
{
    const auto* record = dynamic_cast<const StatusedItemDataExt*>(item.get());
    return record ? record->importFailType : ImportFailType::None;
}

QString Info(const SpItemData& item)
{
    const auto* record = dynamic_cast<const StatusedItemData*>(item.get());
    return record ? record->statusInfo : QString();
}

TEST_F(BatchImportRunTest, AddingFoldersAndVideos)
{
    ShowWindow();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();
    WriteSeries(Folder("shots/Chair"), false, false, 3);
    WriteSeries(Folder("shots/Lamp"), false, false, 3);
    WriteSeries(Folder("shots/Single"), false, false, 1);

    // Cancelling the folder dialog changes nothing.
    {
        // Must exist before the dialog opens, as the call below returns only when the dialog is
        // closed.
        screentest::DialogScript dialog("QFileDialog", {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        presenter->Add360PhotosForImport();
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_EQ(presenter->GetImportState(), 0);
        EXPECT_EQ(view->GetBatchModel()->GetItemsCount(), 0);
    }
    // Boxes shown while the screen was opening do not count, so only the difference is checked.
    const size_t boxesBefore = boxes->Texts().size();
    // "Single" holds one photo and is refused, while the folders before and after it are taken in
    // their order.
    presenter->AddPhotoFolders({Folder("shots/Chair"), Folder("shots/Single"), Folder("shots/Lamp")});
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 2);
    EXPECT_EQ(Items(*presenter)[0]->name, "Chair");
    EXPECT_EQ(Items(*presenter)[1]->name, "Lamp");
    EXPECT_EQ(view->GetViewMode(), Photos);
    EXPECT_EQ(presenter->GetImportState(), 1);
    ASSERT_EQ(boxes->Texts().size(), boxesBefore + 1) << "one box for any number of rejected folders";
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#BatchImportedImagesFolderProblem"));
    // What is remembered is the parent of the chosen folders, not one of the folders themselves.
    EXPECT_EQ(presenter->GetLastPhotoFolder(), Folder("shots"));
    SaveScreenshot("photo_folders_added.png");

    // Windows separators are stored as "/".
    presenter->ReturnToSessions();
    presenter->AddPhotoFolders({QString(Folder("shots/Chair")).replace('/', '\\')});
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 1);
    EXPECT_EQ(Items(*presenter)[0]->path, Folder("shots/Chair"));

    presenter->ReturnToSessions();
    // Neither file is ever written: adding a video needs only its path, and the title is the file
    // name without its suffix, whatever the suffix's case.
    presenter->AddVideoFiles({Folder("a.mp4"), Folder("b.MOV")});
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 2);
    EXPECT_EQ(Items(*presenter)[0]->name, "a");
    EXPECT_EQ(Items(*presenter)[1]->name, "b");
    EXPECT_EQ(view->GetViewMode(), Videos);
}

TEST_F(BatchImportRunTest, PhotoRunSavesEachFolderAsAContainerAndGoesOnPastABadOne)
{
    ShowWindow();
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    bool shot = false;
    // Queued, so that the picture is taken from the event loop and not in the middle of the
    // presenter's own work; shot limits it to the first finished save at which the progress window
    // exists.
    QObject::connect(presenter, &BatchPresenter::SignalSaveImportedImagesAsVXMFinished, presenter, [&] {
        if (!shot && presenter->GetView()->UploadProgress()) {
            shot = true;
            SaveScreenshot("photo_run_progress.png", presenter->GetView()->UploadProgress());
        }
    }, Qt::QueuedConnection);
    WriteSeries(Folder("BOX-001"), false, false);
    WriteSeries(Folder("BOX-002"), true, false);
    WriteBadSeries(Folder("Broken"));
    WriteSeries(Folder("Cutout"), false, true);
    presenter->AddPhotoFolders({Folder("BOX-001"), Folder("BOX-002"), Folder("Broken"), Folder("Cutout")});
    // Copied before the run, since the list is emptied at its end and the records are still needed
    // for the checks.
    const BatchItems items = Items(*presenter);
    ASSERT_EQ(items.size(), 4u);

    const std::vector<int> logged = RunImport(*presenter, "photo_run_log.png");
    const std::vector<int> expected{int(BatchItemStatus::Imported), int(BatchItemStatus::Imported),
                                    int(BatchItemStatus::Failed), int(BatchItemStatus::Imported)};
    EXPECT_EQ(logged, expected);
    for (size_t k = 0; k < items.size(); ++k)
        EXPECT_EQ(Status(items[k]), expected[k]) << k;
    EXPECT_EQ(FailType(items[2]), ImportFailType::ImportFailed);
    EXPECT_EQ(Info(items[2]), TranslatorMessage::Tr("#ImportPhotosFailed"));
    EXPECT_EQ(Containers(), QStringList({"BOX-001.vxm", "BOX-002.vxm", "Cutout.vxm"}));
    EXPECT_EQ(Info(items[0]), DataPaths::View3D("BOX-001.vxm"));

    std::vector<int64_t> forward(kPhotos), reversed(kPhotos);
    for (int k = 0; k < kPhotos; ++k) {
        forward[size_t(k)] = k;
        // The first frame keeps its place and the others are turned round: 0, 11, 10, ... 1. The
        // product then starts from the same view but turns the other way.
        reversed[size_t(k)] = k == 0 ? 0 : kPhotos - k;
    }
    struct Expect
    {
        const char* file;
        const char* sku;
        std::vector<int64_t> order;
        uint32_t background;
    };
    // BOX-002 was written counter-clockwise and is the one to be reversed. The photos with alpha
    // get a white background, the opaque ones a black one.
    for (const Expect& e : {Expect{"BOX-001.vxm", "BOX-001", forward, 0xFF000000u},
                            Expect{"BOX-002.vxm", "BOX-002", reversed, 0xFF000000u},
                            Expect{"Cutout.vxm", "Cutout", forward, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(e.file);
        // The containers are opened again from disc, so the checks cover what was really written
        // and not what the presenter holds in memory.
        const auto container = vexaformat::OpenVXMContainer(DataPaths::View3D(e.file).toStdString());
        ASSERT_TRUE(container);
        const auto preview = container->GetImageContainer("preview");
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->GetEntries().size(), size_t(kPhotos));
        EXPECT_NE(container->GetInfo().find(e.sku), std::string::npos) << container->GetInfo();
        EXPECT_EQ(container->GetFrameOrder(), e.order);
        EXPECT_EQ(container->GetBackgroundFillColor(), e.background);
    }
    const std::vector<std::string> lines = LogLines();
    const auto logged_line = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged_line("Image imported successfully"));
    EXPECT_TRUE(logged_line("Import Image failed ( 2 )"));
    EXPECT_TRUE(logged_line("will be rotated automatically"));
    // Nothing is left to retry: the screen is back at the saved sessions.
    EXPECT_EQ(presenter->GetView()->GetViewMode(), Sessions);
    EXPECT_EQ(presenter->GetImportState(), 0);
}

TEST_F(BatchImportRunTest, CancelDuringTheSecondPhotoJobCancelsItAndTheRest)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    for (const char* name : {"One", "Two", "Three"})
        WriteSeries(Folder(name), false, false);
    presenter->AddPhotoFolders({Folder("One"), Folder("Two"), Folder("Three")});
    const BatchItems items = Items(*presenter);
    // The second job's first progress report asks for the cancel, as the
    // cancel button would, before that job's result is queued.
    std::atomic<bool> asked{false};
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter, [&](float, float) {
        // Two conditions pick the moment: the signal comes from a processing thread, not from a
        // save in the main one, and the first item is already imported, so the job at work is the
        // second.
        if (presenter->GetView() && !asked && QThread::currentThread() != qApp->thread()
            && dynamic_cast<StatusedItemData*>(items[0].get())->status == int(BatchItemStatus::Imported)) {
            asked = true;
            // The handler runs in the processing thread, so the cancel is posted to the main
            // thread, where a click on the button would arrive.
            QMetaObject::invokeMethod(qApp, [presenter] { presenter->CancelProcessing(); }, Qt::QueuedConnection);
        }
    }, Qt::DirectConnection);
    RunImport(*presenter);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Status(items[0]), int(BatchItemStatus::Imported));
    // The running item and the one not yet begun end alike, with the same status and the same
    // text.
    for (size_t k : {1u, 2u}) {
        EXPECT_EQ(Status(items[k]), int(BatchItemStatus::Canceled)) << k;
        EXPECT_EQ(Info(items[k]), TranslatorStatus::Tr("Import canceled by user"));
    }
    EXPECT_EQ(Containers(), QStringList({"One.vxm"}));
}

TEST_F(BatchImportRunTest, AFullDiscAsksRetryOrAbortAndAnotherWriteErrorFailsTheItem)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    for (const char* name : {"First", "Second", "Third"})
        WriteSeries(Folder(name), false, false);
    presenter->AddPhotoFolders({Folder("First"), Folder("Second"), Folder("Third")});
    const BatchItems items = Items(*presenter);
    // Worked out with the same functions as the import uses. The three folders hold identical
    // photos, so the estimate for the first also fits the question asked about the third.
    const QString estimate = QString::number(batchimport::RequiredSpaceMb(
        batchimport::TotalFileBytes(batchimport::ListFolderImages(Folder("First"), presenter->GetPhotoFilter()))));
    const QString question = TranslatorMessage::Tr("#BatchImportNotEnoughDiscSpace").arg(estimate);

    // First: the disc full, Retry once space is free again. Second: a write
    // error with space free. Third: the disc full, Abort.
    const std::vector<bool> fullAt{true, false, true};
    // The old script is released before the new one is installed. The new one answers the first
    // question with the first button, Retry, and the second with the other, Abort.
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::First, screentest::BoxAnswer::Second});
    std::unique_ptr<FileSizeLimit> limit;
    int armedRow = -1;
    // Items are handled in order and each gets its info when it ends, so the number of filled
    // infos is the index of the item in work: 0 until the first is done, then 1, then 2.
    const auto rowInWork = [&] {
        return int(std::count_if(items.begin(), items.end(), [](const SpItemData& i) { return !Info(i).isEmpty(); }));
    };
    // Each item's first save meets a file-size limit that fails its write.
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter, [&](float, float) {
        // Saves report in the main thread, so reports from processing are skipped. A row already
        // armed is not armed again, which lets the retry of the first item succeed, and the bound
        // of 3 keeps the index inside fullAt.
        if (QThread::currentThread() != qApp->thread() || rowInWork() == armedRow || rowInWork() >= 3)
            return;
        armedRow = rowInWork();
        // The limit below makes the write fail in each case; the reported free space decides
        // whether it counts as a full disc or as another error.
        disk.Stub().bytes = fullAt[size_t(armedRow)] ? kFullDisc : StubDiskSpace::kPlenty;
        limit = std::make_unique<FileSizeLimit>(1024);
        // After the failed write (or inside the question) the limit goes.
        QMetaObject::invokeMethod(qApp, [&] { limit.reset(); disk.Stub().bytes = StubDiskSpace::kPlenty; }, Qt::QueuedConnection);
    }, Qt::DirectConnection);

    const std::vector<int> logged = RunImport(*presenter, "full_disc_log.png");
    // A limit left over would hit the writes of whatever runs next in this process.
    limit.reset();
    EXPECT_EQ(logged, (std::vector<int>{int(BatchItemStatus::Imported), int(BatchItemStatus::Failed),
                                        int(BatchItemStatus::Canceled)}));
    const std::vector<QString> texts = boxes->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), question), 2) << "asked for the first and the third";
    EXPECT_EQ(Info(items[0]), DataPaths::View3D("First.vxm")) << "Retry writes the same path";
    EXPECT_EQ(Info(items[1]), TranslatorMessage::Tr("#OrbSessionSaveError"));
    EXPECT_EQ(FailType(items[1]), ImportFailType::ImportFailed);
    EXPECT_EQ(FailType(items[2]), ImportFailType::NotEnoughDiscSpace);
    EXPECT_EQ(Containers(), QStringList({"First.vxm"})) << "never a partial container";
    // Only the item stopped by the full disc stays, ready for another run.
    ASSERT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 1);
    // The very same record, so its failure type and info are still there for the next run.
    EXPECT_EQ(Items(*presenter)[0], items[2]);
    EXPECT_EQ(presenter->GetView()->GetViewMode(), Photos);
}

// The imported containers are saved sessions of the browser pane, which
// the session list takes all at once or as selected.
TEST_F(BatchImportRunTest, ImportedContainersAreAddedAsSessionsAllOrSelected)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    for (const char* name : {"Mug", "Vase", "Bowl"})
        WriteSeries(Folder(name), false, false, 3);
    presenter->AddPhotoFolders({Folder("Mug"), Folder("Vase"), Folder("Bowl")});
    RunImport(*presenter);
    ASSERT_EQ(Containers().size(), 3);
    // The browser notices new files in its own time, so the test waits for all three before it
    // adds them.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return presenter->GetBrowsingManager()->GetItemsCount() == 3;
    }));
    BatchView* view = presenter->GetView();
    ASSERT_EQ(view->GetViewMode(), Sessions);

    presenter->AddAll();
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 3);
    QStringList paths;
    for (const SpItemData& item : Items(*presenter))
        paths << QFileInfo(item->path).fileName();
    // The order of the sessions is not part of this check; Containers() is sorted by name.
    paths.sort();
    EXPECT_EQ(paths, Containers());

    presenter->ReturnToSessions();
    QTableView* tiles = view->TableView();
    ASSERT_TRUE(tiles);
    // With nothing selected, AddSelected must show its message and add nothing.
    tiles->clearSelection();
    presenter->AddSelected();
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#VexaBrowserNoSelectedFiles"));
    EXPECT_EQ(view->GetBatchModel()->GetItemsCount(), 0);
    tiles->selectionModel()->select(tiles->model()->index(0, 0), QItemSelectionModel::Select);
    presenter->AddSelected();
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), 1);
    EXPECT_EQ(Items(*presenter)[0]->path, presenter->GetBrowsingManager()->GetItem(0)->path);
    EXPECT_EQ(view->GetViewMode(), Sessions);
}

// --- a run killed part way

QByteArray FolderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(file.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(file.fileName().toUtf8());
            hash.addData(&f);
        }
    }
    return hash.result();
}

// The child: imports the folders it is given and dies, without a word, in
// the fourth container's write.
TEST_F(BatchImportRunTest, ChildRunKilledInItsFourthWrite)
{
    // Set only by the parent test. In a normal run this test skips itself, since it would
    // otherwise kill the whole test program.
    const QString folders = qEnvironmentVariable("VELMORA_BATCH_KILL_FOLDERS");
    if (folders.isEmpty())
        GTEST_SKIP() << "run by KilledRunLeavesTheWrittenContainersWhole";
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    presenter->AddPhotoFolders(folders.split('|'));
    int saves = 0;
    bool inSave = false;
    // Counts saves by the thread of the reports: one from a processing thread ends the save, and
    // the first one after it in the main thread begins the next.
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter, [&](float current, float) {
        if (QThread::currentThread() != qApp->thread()) {
            inSave = false;
            return;
        }
        if (!inSave) {
            inSave = true;
            ++saves;
        }
        // Progress above zero means that the fourth write is under way. SIGKILL cannot be caught,
        // so no destructor or cleanup gets to tidy up behind it.
        if (saves == 4 && current > 0.0f)
            ::kill(::getpid(), SIGKILL);
    }, Qt::DirectConnection);
    RunImport(*presenter);
    // Reached only if the kill did not happen, and then the child ends normally, which the parent
    // notices.
    ADD_FAILURE() << "the child outlived its fourth write";
}

TEST_F(BatchImportRunTest, KilledRunLeavesTheWrittenContainersWhole)
{
    QStringList folders;
    std::vector<QByteArray> digests;
    // Six folders, so that the kill in the fourth leaves work undone behind it.
    for (int k = 1; k <= 6; ++k) {
        folders << Folder(QStringLiteral("Item%1").arg(k).toUtf8().constData());
        WriteSeries(folders.back(), false, false);
        // Taken before the child starts, to show afterwards that the sources were only read.
        digests.push_back(FolderDigest(folders.back()));
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folders are joined with the same '|' at which the child splits them.
    environment.insert("VELMORA_BATCH_KILL_FOLDERS", folders.join('|'));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same program again with a filter for the one child test. Its error output goes
    // to the parent's, where a failing start can be read.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BatchImportRunTest.ChildRunKilledInItsFourthWrite")});
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(child.waitForFinished(8 * 60000));
    // Death by a signal counts as a crash exit. A child that skipped, failed or finished its test
    // would have exited normally.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The child's SetUp emptied this folder, so what lies here comes from its run. The three
    // finished containers are there, and the fourth left nothing under a container's name.
    EXPECT_EQ(Containers(), QStringList({"Item1.vxm", "Item2.vxm", "Item3.vxm"}));
    for (const QString& name : Containers()) {
        SCOPED_TRACE(name.toStdString());
        const auto container = vexaformat::OpenVXMContainer(DataPaths::View3D(name).toStdString());
        ASSERT_TRUE(container);
        const auto preview = container->GetImageContainer("preview");
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->GetEntries().size(), size_t(kPhotos));
    }
    for (size_t k = 0; k < digests.size(); ++k)
        EXPECT_EQ(FolderDigest(folders[int(k)]), digests[k]) << "sources unchanged: " << k;
}

// --- videos

TEST_F(BatchImportRunTest, VideoRunSavesContainersHoldingTheVideoAndFailsAVideoThatDoesNotLoad)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const QString broken = Folder("broken.mp4");
    {
        // The suffix is that of a video but the content is not, so the file is accepted into the
        // list and fails when it is opened.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    presenter->AddVideoFiles({QString::fromStdString(turnclips::Path("turn.mp4")), broken,
                              QString::fromStdString(turnclips::Path("alpha.mkv"))});
    const BatchItems items = Items(*presenter);
    ASSERT_EQ(items.size(), 3u);
    const std::vector<int> logged = RunImport(*presenter, "video_run_log.png");
    EXPECT_EQ(logged, (std::vector<int>{int(BatchItemStatus::Imported), int(BatchItemStatus::Failed),
                                        int(BatchItemStatus::Imported)}));
    EXPECT_EQ(FailType(items[1]), ImportFailType::CantOpenVideo);
    // In name order, although "turn.mp4" was imported first.
    EXPECT_EQ(Containers(), QStringList({"alpha.vxm", "turn.vxm"}));
    for (const char* name : {"turn.vxm", "alpha.vxm"}) {
        SCOPED_TRACE(name);
        const auto container = vexaformat::OpenVXMContainer(DataPaths::View3D(name).toStdString());
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetVideoCount(), 1u);
        // The order of the frames has to be stored with the video, as the container holds the
        // video itself and not separate pictures.
        EXPECT_FALSE(container->GetVideoFrameInfo(0).framesOrder.empty());
        // As with the photos, the source with alpha gets white and the opaque one black.
        EXPECT_EQ(container->GetBackgroundFillColor(), std::string(name) == "alpha.vxm" ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST_F(BatchImportRunTest, ACacheThatCannotBeWrittenAsksAndAbortCancelsTheRestForAnotherTry)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    presenter->AddVideoFiles({QString::fromStdString(turnclips::Path("turn.mp4")),
                              QString::fromStdString(turnclips::Path("mirror.mp4"))});
    const BatchItems items = Items(*presenter);
    boxes.reset();
    // A single scripted answer: the second button, which aborts the run.
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
    // The small frame cache stops taking frames part way, as on a full disc.
    std::unique_ptr<FileSizeLimit> limit;
    std::atomic<bool> armed{false};
    QObject::connect(presenter, &BatchPresenter::SignalVideoProcessingProgress, presenter, [&](int, double) {
        // The exchange lets only the first report set the limit, even if several arrive from
        // another thread; a later one would bring it back after it was lifted.
        if (!armed.exchange(true))
            limit = std::make_unique<FileSizeLimit>(1024);
    }, Qt::DirectConnection);
    // Lifts the limit before the answer is given, so the rest of the run, the log included, can
    // write files again.
    boxes->SetBeforeAnswer([&] { limit.reset(); });
    RunImport(*presenter);
    limit.reset();
    // The question names the space needed for the first video, the one whose cache failed.
    const QString question = TranslatorMessage::Tr("#CacheGenerationFail")
                                 .arg(presenter->RequiredCacheSpaceMb(items[0]));
    const std::vector<QString> texts = boxes->Texts();
    // Asked once: Abort also settles the second video, which is cancelled without a question of
    // its own.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), question), 1);
    for (const SpItemData& item : items) {
        EXPECT_EQ(Status(item), int(BatchItemStatus::Canceled));
        // The second video was not tried, yet it gets the same reason, and that keeps both in the
        // list.
        EXPECT_EQ(FailType(item), ImportFailType::NotEnoughDiscSpace);
    }
    EXPECT_TRUE(Containers().isEmpty());
    EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 2) << "kept for another try";
    EXPECT_EQ(presenter->GetView()->GetViewMode(), Videos);
}

TEST_F(BatchImportRunTest, AnInvalidFrameSelectionWritesNothing)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    presenter->AddVideoFiles({QString::fromStdString(turnclips::Path("turn.mp4"))});
    // Three selections that must be refused: a negative first number, a second number below the
    // first, and an empty list of frames. SaveImportedVideoAsVXM is called directly, without a
    // run, and must return false before it creates a file.
    for (const revidovuz::VideoProcessingResult& selection :
         {revidovuz::VideoProcessingResult{-1, 10, true, {1}}, revidovuz::VideoProcessingResult{5, 2, true, {3}},
          revidovuz::VideoProcessingResult{0, 10, true, {}}})
        EXPECT_FALSE(presenter->SaveImportedVideoAsVXM(selection, 0xFF000000u, nullptr));
    EXPECT_TRUE(Containers().isEmpty());
}

} // namespace
} // namespace modetest
