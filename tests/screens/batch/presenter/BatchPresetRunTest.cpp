/*
 * Runs the batch screen's preset operation end to end: sessions are written to disk, listed as
 * batch rows, rewritten with a stored preset, then read back and compared. The fixture saves the
 * preset and keeps its JSON, WriteView3D makes containers with a different look, OpenBatch and
 * Fill bring up the screen and its rows, and RunPreset answers the dialogs and returns the logged
 * statuses. The helpers that write sessions and the preset share one image engine, so each resets
 * it when done. Tests hook the progress signals to act at a chosen step, and two start this same
 * executable as a child process.
 */
#include "tests/formats/vxmlegacy/LegacyPhotoWriter.h"
#include "tests/screens/browser/support/SessionTree.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "formats/session/photo/OrbPhoto3DSession.h"
#include "formats/vxm/ContainerSections.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmutils/JsonBounded.h"
#include "imageprocessing/VexaImgProc/engine/BrushStroke.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "GUI/ui/profiles/ChoosePresetParamsForm.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileLocks/VexaFileLocker.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <functional>
#include <cstdio>
#include <iostream>

namespace modetest {
namespace {

using Json = nlohmann::json;

// Evaluated for its side effect during static initialisation, because Qt reads QT_QPA_PLATFORM
// when the application object is built and a later change would not count. A platform already set
// in the environment wins, and without DISPLAY nothing is changed. The value is true either way;
// the tests that grab the window assert on it.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// The groups the preset dialog's three boxes stand for.
constexpr unsigned kCrop = 0x5F000;
// The three masks share no bit, so they can be or-ed together and each tested alone: kCrop |
// kBrush is 0x7F000, and 0x7F000 & kColour is 0.
constexpr unsigned kColour = 0xFFF;
constexpr unsigned kBrush = 0x20000;
// Frames FillEngine adds, and therefore the preview count a rewritten 3D View must still have.
constexpr int kFrames = 3;
const QString kPreset = QStringLiteral("Warm");

// Creates the folder on demand; mkpath also succeeds when it already exists, so every screenshot
// can go through here.
QString OutputDir()
{
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch_preset");
    QDir().mkpath(dir);
    return dir;
}

// What an operator set on a session or saved as a preset: some colour
// adjustments, a crop with a turn and a flip, one brush stroke.
struct Look
{
    float brightness;
    float contrast;
    float saturation;
    int rotation;
    bool mirror;
    QRectF crop;
    float strokeX;
};
// Stroke points are exact in single precision, so they compare exactly
// after the preset store's round trip.
const Look kSessionLook{0.1f, 0.05f, 0.0f, 0, false, QRectF(0.0, 0.0, 1.0, 1.0), 0.25f};
// Must differ from kSessionLook in the colours, the transform and the stroke, since ExpectGroups
// fails when a group has no difference to detect. The crop runs from 0.125 to 0.875 across and
// from 0.125 to 0.75 down, against the full frame of the session look.
const Look kPresetLook{0.4f, 0.3f, 0.25f, 90, true, QRectF(0.125, 0.125, 0.75, 0.625), 0.5f};

// Works on the shared engine and leaves its frames alone, so FillEngine has to come first: it
// resets the engine and would wipe a look put there earlier.
void PutLook(const Look& look)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    auto& colours = engine->GetColorSettings();
    colours.SetBrightness(look.brightness);
    colours.SetContrast(look.contrast);
    colours.SetSaturation(look.saturation);
    auto& transform = engine->GetTransform();
    transform.SetRotation(look.rotation);
    transform.SetMirror(look.mirror);
    transform.SetCropRect(look.crop);
    // Applied, as the editors leave what the operator confirmed.
    transform.SaveState();
    colours.SaveState();
    VexaImgProc::BrushStrokes strokes(1);
    // One stroke of two points. For the preset look, strokeX 0.5 gives (0.5, 0.5) and (0.625,
    // 0.625), sums that binary fractions hold without rounding.
    strokes[0].points = {QPointF(look.strokeX, 0.5), QPointF(look.strokeX + 0.125, 0.625)};
    strokes[0].color = 0xFFFF0000u;
    strokes[0].brushRadius = 0.05f;
    engine->GetMaskPainter().Load(strokes);
}

// Starts from an empty engine so that frames or adjustments of an earlier session cannot leak into
// the next one. A failed assertion here leaves only this function, not the test that called it.
void FillEngine()
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->ClearState();
    // Each frame is 64 wide and 48 high with its own flat colour: channels (0, 200, 90), (20, 180,
    // 90) and (40, 160, 90) for the three.
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * i, 200 - 20 * i, 90))));
    // Set last, once all the frames are in.
    engine->SetFullfilled(true);
}

// A 3D View session saved as the photo session saves itself, with the
// session look stored as its processing parameters.
void WriteView3D(const QString& path, const std::string& sku, const std::shared_ptr<vstreams::ITempFolder>& temp)
{
    // The order matters: the frames first, then the look, then the profile read back from the
    // engine, then that profile applied as its parameters, and only then the save, which stores
    // what the engine holds at that moment.
    FillEngine();
    PutLook(kSessionLook);
    const auto engine = VexaImgProc::GetImgProcLib();
    const QByteArray profile = BatchPresenter::CurrentProcessingProfileJson();
    ASSERT_FALSE(profile.isEmpty());
    ASSERT_TRUE(engine->ApplyParameters(profile.toStdString(), engine->GetBrushStrokesJson()));
    orbsession::OrbPhoto3DSession session;
    // A subfolder for each session keeps the working files of several sessions written in one test
    // apart.
    session.SetTempFolder(temp->CreateSubFolder());
    session.sku = QString::fromStdString(sku);
    ASSERT_TRUE(session.SaveAsSession(path.toStdString(), {}));
    // The engine outlives this call, so it is emptied again; otherwise the session look would
    // still be in it when the batch run starts.
    engine->Reset();
    engine->ClearState();
}

// The container's type rewritten as another kind of session would store it.
void MarkAsScan(const QString& path)
{
    auto archive = vzip::OpenArchiveWithMagic(path.toStdString(), vexaformat::kContainerMagic);
    ASSERT_TRUE(archive);
    // Only info.type changes; the rest of the metadata is written back as read, encoded as CBOR
    // again under the password derived from this same archive. The staged entry reaches the file
    // with Commit.
    Json metadata = vexaformat::ReadMetadata(*archive);
    ASSERT_TRUE(metadata.is_object());
    metadata["info"]["type"] = "Scan";
    ASSERT_TRUE(vexaformat::StageJsonEntry(*archive, vexaformat::kMetadataEntryName,
                                           vexaformat::EncodeCbor(metadata),
                                           vexaformat::DeriveMetadataPassword(*archive), true));
    ASSERT_TRUE(archive->Commit({}));
}

// Returns an empty array when the sample cannot be opened, without failing the test by itself.
QByteArray TinyVideo()
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/vxmlegacy/tiny.avi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteLegacyPhoto(const QString& path)
{
    using namespace legacyphoto;
    // Builds an old-format session of two 24 by 16 pictures, with a preview, a SKU and a video.
    // The crop in the header covers the whole picture, so no part is cut off before the preset is
    // applied. The SKU is LEG-7 whatever the path, even for the row that Fill later lists as
    // LEG-8.
    Builder builder;
    builder.Add(0, PreviewChunk(Picture(8, 8, 3)));
    builder.Add(20, SkuChunk("LEG-7"));
    builder.Add(17, VideoChunk17(TinyVideo(), "clip.avi"));
    OldHeader header;
    header.crop = QRect(0, 0, 24, 16);
    builder.Add(21, OldParametersChunk(header, {Jpeg(24, 16, 1), Jpeg(24, 16, 2)}));
    builder.Save(path.toStdString());
}

// Used where a file must stay the same byte for byte, which comparing parsed parameters could not
// show. A file that cannot be opened gives an empty array.
QByteArray Digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// A member of an object, null where there is none.
Json Member(const Json& object, const std::string& key)
{
    // Because a missing key or a non-object yields null instead of throwing, calls can be nested:
    // Member(Member(parameters, "filter"), key) is null when either level is absent.
    return object.is_object() && object.contains(key) ? object.at(key) : Json();
}

// What the tests compare of a container. The defaults, null JSON, an empty SKU and no frames, are
// also what Read returns for a file it cannot open, so callers check parameters.is_object() before
// they rely on the rest.
struct Stored
{
    Json parameters;
    Json canvas;
    std::string sku;
    size_t frames = 0;
};

Stored Read(const QString& path)
{
    Stored stored;
    const auto container = vexaformat::OpenVXMContainer(path.toStdString());
    if (!container)
        return stored;
    // Parsed with exceptions off: malformed text gives a discarded value, for which is_object() is
    // false, and the test fails on an assertion rather than on a throw.
    stored.parameters = Json::parse(container->GetParameters(), nullptr, false);
    stored.canvas = Json::parse(container->GetCanvas(), nullptr, false);
    const Json info = Json::parse(container->GetInfo(), nullptr, false);
    if (info.is_object() && info.contains("sku") && info["sku"].is_string())
        stored.sku = info["sku"].get<std::string>();
    // Counts the images of the preview set, which for sessions made by WriteView3D has to be
    // kFrames. Without such a set the count stays 0.
    if (const auto preview = container->GetImages("preview"))
        stored.frames = preview->Count();
    return stored;
}

// What the stub reports of a full disc.
constexpr uint64_t kFullDisc = uint64_t(100) << 20;

using velmoratest::FileSizeLimit;

// Which report a progress signal is, from its two numbers: a marker (its
// value), a load report (9) or a save report (8), and the item it is of.
struct Report
{
    // Stays -1 when no pattern fits. The item is zero-based and means something only when kind is
    // not -1, since a pattern that was tried and rejected leaves its rounded number behind.
    int kind = -1;
    int item = -1;
};

// Undoes the progress arithmetic. The total times the number of rows is 100 for each finished item
// plus the share of the current one: the marker itself, a tenth of a load's percentage, or 80 plus
// a fifth of a save's. With 3 rows, a load at 50 of item 1 has total (100 + 5) / 3 = 35, so 35 * 3
// - 5 = 100 and the item is 1.
Report Classify(float current, float total, int rows)
{
    const double scaled = double(total) * rows;
    // Rounds to the nearest item and accepts a distance under 0.01, which absorbs the
    // single-precision error of the reported total.
    const auto whole = [](double value, int& item) {
        item = int(std::lround(value));
        return std::fabs(value - item) < 0.01;
    };
    Report report;
    // Markers go first, yet a load that happens to stand at 40 is not taken for one: its scaled
    // total is 4 past a whole hundred, and (4 - 40) / 100 is no whole number.
    for (int marker : {40, 70, 90})
        if (std::fabs(current - marker) < 0.001f && whole((scaled - marker) / 100.0, report.item)) {
            report.kind = marker;
            return report;
        }
    // Load and save cannot be confused here: taken as a load, a save leaves a fraction between 0.8
    // and 0.9. A save at 100 of item 0 gives (100 - 10) / 100 = 0.9, which is refused, then (100 -
    // 20 - 80) / 100 = 0, which is a save.
    if (whole((scaled - 0.1 * current) / 100.0, report.item))
        report.kind = 9;
    else if (whole((scaled - 0.2 * current - 80.0) / 100.0, report.item))
        report.kind = 8;
    return report;
}

// The row's status text, or an empty string when the record is of a class that carries no status.
QString Info(const SpItemData& item)
{
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    return record ? record->statusInfo : QString();
}

// Gives -1 for a record without a status, apart from the BatchItemStatus values the tests compare
// with.
int Status(const SpItemData& item)
{
    const auto record = std::dynamic_pointer_cast<StatusedItemData>(item);
    return record ? record->status : -1;
}

// Translates the key in the language in force at the call, so the expected text follows whatever
// language a test has set.
QString Message(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

// Every test starts with an empty session folder and the preset look stored as the current preset,
// and drives the real presenter through its dialogs. The expected values come from the engine
// itself when the preset is stored, not from constants, so they have the form in which the profile
// is written.
class BatchPresetRunTest : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        // Sessions left by an earlier test would show up in the browser and upset the tests that
        // count its items.
        QDir(DataPaths::VXMDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::View3D()));
        // Installed before the base fixture is set up, so that a message box raised there is
        // already answered by the script and cannot wait for a user.
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
        ProgramModesTest::SetUp();
        temp = vstreams::MakeTempFolder(scratch.File("temp"));
        // Last, because it fills and resets the shared engine that the tests then use.
        StorePreset();
    }
    void TearDown() override
    {
        // The setting belongs to a process-wide object and would otherwise still name this preset
        // in the next test.
        UserSettings::Instance()->SetValue(QStringLiteral("FiltersProfile"), QString());
        ProgramModesTest::TearDown();
        // Released after the base fixture, so boxes raised while it is torn down are still
        // answered.
        boxes.reset();
    }

    // The preset look saved under its name and made the current preset;
    // what a container stores once it is applied whole.
    void StorePreset()
    {
        FillEngine();
        PutLook(kPresetLook);
        ProfileManager::Instance().SaveProfile(kPreset, VexaImgProc::ProcessingAll);
        ASSERT_TRUE(ProfileManager::Instance().GetProfileNames().contains(kPreset));
        UserSettings::Instance()->SetValue(QStringLiteral("FiltersProfile"), kPreset);
        // Read while the engine still holds the preset look; after the Reset below there would be
        // nothing to take the expected values from. The strokes are kept apart because a container
        // stores them as its canvas, not among its parameters.
        presetProfile = Json::parse(BatchPresenter::CurrentProcessingProfileJson().toStdString(), nullptr, false);
        presetCanvas = Json::parse(VexaImgProc::GetImgProcLib()->GetBrushStrokesJson(), nullptr, false);
        ASSERT_TRUE(presetProfile.is_object());
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
    }

    // Resets the global mode history first, so modes visited by an earlier test do not affect the
    // switch. Returns null when the mode has no screen or the screen does not settle in time, and
    // callers assert on that.
    BatchPresenter* OpenBatch()
    {
        ModeHistory::Global().Reset({0, 15});
        SwitchViewMode(37);
        QApplication::processEvents();
        auto* mode = ModeAs<BatchMode>(37);
        if (!mode || !mode->GetScreen())
            return nullptr;
        BatchPresenter* presenter = mode->GetScreen();
        // The table view existing is not enough: a job may still be running after the switch, and
        // a run must not be started on top of it. The events are pumped here because no event loop
        // runs in the test body.
        const bool loaded = velmoratest::WaitUntil([&] {
            QApplication::processEvents();
            return presenter->GetView()->GetTableView() != nullptr && !presenter->IsJobRunning();
        });
        return loaded ? presenter : nullptr;
    }

    // Replaces the rows with the given pairs of path and SKU. The returned records are the ones
    // the run updates, so a test reads each row's outcome from them afterwards, by the same index.
    BatchItems Fill(BatchPresenter& presenter, const std::vector<std::pair<QString, QString>>& sessions)
    {
        BatchItems items;
        for (const auto& session : sessions) {
            ItemData browserItem(QString(), session.first, QFileInfo(session.first).completeBaseName(), session.second);
            items.push_back(batchitems::MakeSessionRecord(browserItem));
        }
        BatchView* view = presenter.GetView();
        // The old table is closed and the mode set before the rows are added, which lets a test
        // call Fill again for every round.
        view->CloseTable();
        view->SetViewMode(Sessions);
        view->AddItems(items);
        view->UpdateControls(false);
        return items;
    }

    // Apply Preset with the dialog's boxes ticked for the mask, started by
    // start (the presenter's operation when empty); waits for the log and
    // returns the statuses it lists.
    std::vector<int> RunPreset(BatchPresenter& presenter, unsigned mask, const QString& screenshot = QString(),
                               const std::function<void()>& start = {})
    {
        // Filled by the log script below through a reference and returned once the log has been
        // closed, one status for each row in the order of the log.
        std::vector<int> statuses;
        // Both scripts have to exist before the run is started, because the dialog comes up during
        // it and needs someone to answer. A box is ticked when any bit of its group is in the
        // mask: kCrop | kBrush ticks the crop and paintbrush boxes and clears the colour one. All
        // three are set explicitly, so the dialog's initial state does not matter.
        screentest::DialogScript dialog("ChoosePresetParams", {[mask](QWidget* w) {
            auto* choose = static_cast<ChoosePresetParams*>(w);
            choose->Form().chbCropParams->setChecked(mask & kCrop);
            choose->Form().chbColorParams->setChecked(mask & kColour);
            choose->Form().chbPaintbrush->setChecked(mask & kBrush);
            choose->OnApplyClick();
        }});
        screentest::DialogScript log("VexaBatchLog", {[&](QWidget* w) {
            auto* batchLog = static_cast<VexaBatchLog*>(w);
            for (int row = 0; row < batchLog->LogModel().rowCount(); ++row)
                statuses.push_back(batchLog->LogModel().GetEntryStatus(row));
            if (!screenshot.isEmpty()) {
                EXPECT_TRUE(batchLog->grab().save(OutputDir() + '/' + screenshot + QStringLiteral(".png")));
                // The last rows as the operator scrolls to them.
                batchLog->Table()->scrollToBottom();
                QApplication::processEvents();
                EXPECT_TRUE(batchLog->grab().save(OutputDir() + '/' + screenshot + QStringLiteral("_end.png")));
            }
            // Closing the log completes the script's only step, which the wait below looks for.
            batchLog->Form().btnOk->click();
        }});
        if (start)
            start();
        else
            presenter.ApplyPreset();
        bool ended = false;
        // Repeats the wait up to five times, so that a long run gets more than one waiting period
        // and a finished one returns at once.
        for (int minute = 0; minute < 5 && !ended; ++minute)
            ended = velmoratest::WaitUntil([&] {
                QApplication::processEvents();
                // Both conditions are needed: the job can be over before its log has been shown
                // and read, and then the statuses would still be empty.
                return !presenter.IsJobRunning() && log.StepsRun() == 1;
            });
        EXPECT_TRUE(ended) << "the run ends with its log";
        EXPECT_EQ(dialog.StepsRun(), 1);
        return statuses;
    }

    // The stored parameters against the session look and the preset: each
    // group holds the preset's values when applied, its own otherwise.
    void ExpectGroups(const Stored& before, const Stored& after, unsigned mask)
    {
        // Compares key by key over the preset's own keys. With mask kColour, every "filter" value
        // must be the preset's, every "transform" value the session's own, and the canvas
        // unchanged.
        ASSERT_TRUE(before.parameters.is_object());
        ASSERT_TRUE(after.parameters.is_object());
        for (const char* stage : {"filter", "transform"}) {
            SCOPED_TRACE(stage);
            const bool applied = std::string(stage) == "filter" ? (mask & kColour) != 0 : (mask & kCrop) != 0;
            const Json preset = Member(presetProfile, stage);
            ASSERT_TRUE(preset.is_object());
            // A guard against an empty proof: were the two looks equal in this group, the
            // comparison would pass whether or not the preset had been applied.
            int differing = 0;
            for (auto it = preset.begin(); it != preset.end(); ++it) {
                SCOPED_TRACE(it.key());
                const Json own = Member(Member(before.parameters, stage), it.key());
                if (own != it.value())
                    ++differing;
                EXPECT_EQ(Member(Member(after.parameters, stage), it.key()), applied ? it.value() : own);
            }
            EXPECT_GT(differing, 0) << "the looks differ in this group";
        }
        // The strokes are compared as one value because the preset replaces the canvas as a whole.
        // The check after it is the same guard as for the other groups.
        EXPECT_EQ(after.canvas, (mask & kBrush) ? presetCanvas : before.canvas);
        EXPECT_NE(before.canvas, presetCanvas);
    }

    // Every value of the preset's look, as a whole preset run stores it.
    bool HoldsPreset(const Stored& stored) const
    {
        // All or nothing: one value off, or a container that did not open, gives false. It returns
        // the answer instead of failing the test, since the killed run needs to tell rewritten
        // files from untouched ones.
        if (!stored.parameters.is_object() || stored.canvas != presetCanvas)
            return false;
        for (const char* stage : {"filter", "transform"}) {
            const Json preset = Member(presetProfile, stage);
            for (auto it = preset.begin(); it != preset.end(); ++it)
                if (Member(Member(stored.parameters, stage), it.key()) != it.value())
                    return false;
        }
        return true;
    }

    // Records the texts of the message boxes as well as answering them, and is let go in TearDown
    // rather than by the destructor.
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    // Replaces the free-space answer for as long as the fixture lives; a test lowers it through
    // Stub().
    velmoratest::ScopedDiskSpace disk;
    velmoratest::TempDir scratch;
    // Lies inside scratch and is declared after it, so it is destroyed before the directory that
    // holds it.
    std::shared_ptr<vstreams::ITempFolder> temp;
    // The preset's parameters as JSON, captured once in StorePreset and read by ExpectGroups and
    // HoldsPreset. The canvas beside it holds the strokes.
    Json presetProfile;
    Json presetCanvas;
};

// A lock taken by another process: the child holds it until its input
// closes.
TEST(BatchPresetLockHolder, HoldsTheLockOfItsFile)
{
    // In a normal run of the suite the variable is not set and the case skips itself; only the
    // process started by OneRunOverEveryKindOfSession has a path here.
    const QString path = qEnvironmentVariable("VELMORA_PRESET_HOLD_LOCK");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the preset run's lock case";
    // The lock object must stay alive to the end of the case, since it is what holds the file
    // while the loop below waits.
    const auto lock = lockfile::VexaFileLocker::Instance().Lock(path).lock;
    ASSERT_TRUE(lock);
    // std::endl flushes. Without it the line could sit in the buffer of the pipe while the parent
    // waits for it.
    std::cout << "\nVELMORA-LOCK-HELD" << std::endl;
    // Blocks on the input, and ends when the parent closes its write channel or dies.
    while (std::getchar() != EOF) {
    }
}

// One run over nine files, each of which must end in its own way without stopping the others:
// three 3D Views are rewritten, two scans are skipped, one legacy photo session is converted, and
// the last three fail for lack of space, for a truncated file and for a lock.
TEST_F(BatchPresetRunTest, OneRunOverEveryKindOfSession)
{
    ASSERT_TRUE(kOnXServer);
    // The regional build's catalogue: the texts carry the path they name.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const QString root = DataPaths::View3D();
    const QString view = root + QStringLiteral("/chair.vxm");
    const QString badSku = root + QStringLiteral("/lamp.vxm");
    const QString noSku = root + QStringLiteral("/vase.vxm");
    const QString scan = root + QStringLiteral("/scan.vxm");
    const QString legacyScan = root + QStringLiteral("/legacy_scan.vxm");
    const QString legacyPhoto = root + QStringLiteral("/legacy_photo.vxm");
    const QString legacyFull = root + QStringLiteral("/legacy_full.vxm");
    const QString truncated = root + QStringLiteral("/truncated.vxm");
    const QString locked = root + QStringLiteral("/locked.vxm");
    WriteView3D(view, "SKU-OLD", temp);
    WriteView3D(badSku, "SKU-KEPT", temp);
    WriteView3D(noSku, "SKU-GONE", temp);
    WriteView3D(scan, "SCAN-1", temp);
    MarkAsScan(scan);
    browsertest::WriteLegacy(legacyScan, 2, "SC-2", 60, 60);
    WriteLegacyPhoto(legacyPhoto);
    WriteLegacyPhoto(legacyFull);
    WriteView3D(truncated, "CUT-1", temp);
    // Half of the file is gone while its beginning stays, so the file is found but its session
    // cannot be loaded.
    ASSERT_TRUE(QFile::resize(truncated, QFileInfo(truncated).size() / 2));
    WriteView3D(locked, "LOCK-1", temp);
    // Everything to be compared later is read before the run, and before the other process takes
    // its lock.
    const Stored viewBefore = Read(view);
    ASSERT_EQ(viewBefore.frames, size_t(kFrames));
    const QByteArray scanDigest = Digest(scan);
    const QByteArray lockedDigest = Digest(locked);

    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_PRESET_HOLD_LOCK", locked);
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=BatchPresetLockHolder.HoldsTheLockOfItsFile")});
    ASSERT_TRUE(holder.waitForStarted(60000));
    QByteArray heard;
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        holder.waitForReadyRead(100);
        heard += holder.readAllStandardOutput();
        // A child that exits early also ends the wait, so its output is shown by the next
        // assertion instead of the time running out.
        return heard.contains("VELMORA-LOCK-HELD") || holder.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(heard.contains("VELMORA-LOCK-HELD")) << heard.constData();

    window->move(0, 0);
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    // The second value is the SKU the row asks for. The first three rows differ from what their
    // files store: a new SKU, one the rule refuses, and an empty one. The order of the rows
    // matters, because the full disc is switched on between the two legacy photo sessions.
    const BatchItems items = Fill(*presenter, {{view, "SKU-NEW"},
                                               {badSku, "bad###sku"},
                                               {noSku, ""},
                                               {scan, "SCAN-1"},
                                               {legacyScan, "SC-2"},
                                               {legacyPhoto, "LEG-7"},
                                               {legacyFull, "LEG-8"},
                                               {truncated, "CUT-1"},
                                               {locked, "LOCK-1"}});
    // The disc fills once the first legacy session has been converted.
    QObject::connect(presenter, &BatchPresenter::SignalApplyPresetFinished, presenter,
                     [&](int, QString path) {
                         // The direct connection runs this inside the signal, before the next item
                         // is started, so the stub already reports kFullDisc, 104857600, when
                         // legacyFull asks for space.
                         if (path == legacyPhoto)
                             disk.Stub().bytes = kFullDisc;
                     },
                     Qt::DirectConnection);
    // The boxes recorded so far are counted so that only those raised by the run are searched for
    // the locked path.
    const size_t boxesBefore = boxes->Texts().size();

    const std::vector<int> logged = RunPreset(*presenter, kCrop | kColour | kBrush, "every_kind_log");
    // The end of its input lets the holder return and give the lock back, after the run has
    // already met it.
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(60000));

    const int applied = int(BatchItemStatus::PresetApplied);
    const int skipped = int(BatchItemStatus::Skipped);
    const int failed = int(BatchItemStatus::Failed);
    EXPECT_EQ(logged,
              (std::vector<int>{applied, applied, applied, skipped, skipped, applied, failed, failed, failed}));
    EXPECT_EQ(Info(items[0]), view);
    EXPECT_EQ(Info(items[3]), Message("#PresetAppliedFor3DView"));
    EXPECT_EQ(Info(items[4]), Message("#PresetAppliedFor3DView"));
    EXPECT_EQ(Info(items[5]), legacyPhoto);
    EXPECT_EQ(Info(items[6]), Message("#OrbSessionLoadErrorNotEnoughSpace"));
    EXPECT_EQ(Info(items[7]), Message("#LoadSessionDataError"));
    EXPECT_EQ(Info(items[8]), Message("#FileMightBeLocked").arg(locked));
    EXPECT_TRUE(Info(items[8]).contains(locked));
    const std::vector<QString> texts = boxes->Texts();
    // Searches from the first box of this run on; the arguments of the message may vary, but the
    // path of the locked file must be in it.
    EXPECT_NE(std::find_if(texts.begin() + long(boxesBefore), texts.end(),
                           [&](const QString& text) { return text.contains(locked); }),
              texts.end())
        << "the operator is told who holds the file";

    // The rewritten 3D View: the preset's look, its SKU, its photos.
    const Stored viewAfter = Read(view);
    ExpectGroups(viewBefore, viewAfter, kCrop | kColour | kBrush);
    EXPECT_EQ(viewAfter.sku, "SKU-NEW");
    EXPECT_EQ(viewAfter.frames, size_t(kFrames));
    EXPECT_EQ(Read(badSku).sku, "SKU-KEPT") << "a SKU the rule refuses is not written";
    EXPECT_EQ(Read(noSku).sku, "") << "an empty SKU is";
    // Skipped and failed items must not be touched at all, hence the digests rather than the
    // parsed contents.
    EXPECT_EQ(Digest(scan), scanDigest);
    EXPECT_EQ(Digest(locked), lockedDigest);
    EXPECT_TRUE(vexaformat::OpenVXMContainer(legacyPhoto.toStdString())) << "converted in place";
    EXPECT_EQ(Read(legacyPhoto).canvas, presetCanvas);
    {
        // Opened again as the session screens open it, the engine holds
        // the preset's adjustments.
        const auto container = vexaformat::OpenVXMContainer(view.toStdString());
        // Loads the file through the session class, a different way from Read, to show that the
        // stored look also reaches the engine's settings.
        ASSERT_TRUE(container);
        orbsession::OrbPhoto3DSession session;
        session.SetTempFolder(temp->CreateSubFolder());
        ASSERT_EQ(session.LoadFromContainer(container, {}), orbsession::kSessionLoaded);
        const auto engine = VexaImgProc::GetImgProcLib();
        EXPECT_FLOAT_EQ(engine->GetColorSettings().GetBrightness(), kPresetLook.brightness);
        EXPECT_EQ(engine->GetTransform().Current().rotation, kPresetLook.rotation);
        EXPECT_EQ(session.sku, QStringLiteral("SKU-NEW"));
    }

    // Items failed: the rows stay, the log has every status, the browser
    // lists the sessions again.
    EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 9);
    // The number in each line is the zero-based row: 3 is the scan, 6 the legacy session without
    // space and 8 the locked file.
    for (const char* line : {"Batch Processing: Applying preset skipped ( 3 )",
                             "Batch Processing: Applying preset failed ( 6 )",
                             "Batch Processing: Applying preset failed ( 8 )"}) {
        const std::vector<std::string> lines = LogLines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  lines.end())
            << line;
    }
    // The sessions are listed again only after a while, so the test waits for the first of them.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return presenter->GetBrowsingManager()->GetItemsCount() > 0;
    }));
    presenter->GetView()->RefreshTable();
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().toImage().save(OutputDir() + QStringLiteral("/every_kind_rows.png")));
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(Status(items[size_t(row)]), logged[size_t(row)]) << row;
}

// The operator's road: the saved sessions appear as tiles when the batch
// screen opens, Add All lists them, the main window's Apply Preset rewrites
// each file with the current preset, and the emptied list shows the
// sessions again.
TEST_F(BatchPresetRunTest, FromTheToolBarClickToTheRewrittenFiles)
{
    // The window is really shown and clicked here, as the rows and the tool bar button are tested
    // with mouse events.
    ASSERT_TRUE(kOnXServer);
    const QString root = DataPaths::View3D();
    const QStringList paths = {root + QStringLiteral("/chair.vxm"), root + QStringLiteral("/table.vxm")};
    std::vector<Stored> before;
    for (const QString& path : paths) {
        WriteView3D(path, QFileInfo(path).baseName().toUpper().toStdString(), temp);
        before.push_back(Read(path));
        // The files must not match the preset from the start, or the check after the run would
        // prove nothing.
        ASSERT_FALSE(HoldsPreset(before.back()));
    }

    window->move(0, 0);
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    BatchView* view = presenter->GetView();
    // The tiles arrive after the screen has opened, and Add All takes only what is there, so it is
    // clicked once both are listed.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return presenter->GetBrowsingManager()->GetItemsCount() == paths.size();
    }));
    ASSERT_TRUE(view->Form().btnAddAll->isEnabled());
    QTest::mouseClick(view->Form().btnAddAll, Qt::LeftButton);
    ASSERT_EQ(view->GetBatchModel()->GetItemsCount(), paths.size());
    EXPECT_EQ(view->GetViewMode(), Sessions);
    presenter->GetView()->RefreshTable();
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().toImage().save(OutputDir() + QStringLiteral("/road_rows.png")));

    ASSERT_TRUE(form.btnApplyPreset);
    ASSERT_TRUE(form.btnApplyPreset->isVisibleTo(window.get()));
    ASSERT_TRUE(form.btnApplyPreset->isEnabled());
    // Passes the click as the start function, so the run goes through the button instead of a
    // direct call of ApplyPreset.
    const std::vector<int> logged = RunPreset(*presenter, kCrop | kColour | kBrush, "road_log",
                                              [&] { QTest::mouseClick(form.btnApplyPreset, Qt::LeftButton); });
    const int applied = int(BatchItemStatus::PresetApplied);
    EXPECT_EQ(logged, (std::vector<int>{applied, applied}));
    for (size_t k = 0; k < size_t(paths.size()); ++k) {
        SCOPED_TRACE(paths[int(k)].toStdString());
        const Stored after = Read(paths[int(k)]);
        EXPECT_TRUE(HoldsPreset(after)) << "the file holds the preset's look";
        EXPECT_EQ(after.sku, before[k].sku);
        EXPECT_EQ(after.frames, before[k].frames);
    }

    // Nothing failed: the list is emptied and the sessions are tiles again.
    EXPECT_EQ(view->GetBatchModel()->GetItemsCount(), 0);
    EXPECT_EQ(view->GetViewMode(), Sessions);
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return presenter->GetBrowsingManager()->GetItemsCount() == paths.size();
    }));
    QTest::qWait(200);
    EXPECT_TRUE(window->grab().toImage().save(OutputDir() + QStringLiteral("/road_done.png")));
}

TEST_F(BatchPresetRunTest, EachGroupOfTheDialogChangesExactlyItsParameters)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const QString path = DataPaths::View3D(QStringLiteral("masked.vxm"));
    // Six combinations, in which each group is left out at least once; the brush comes only
    // together with another group.
    for (unsigned mask : {kCrop, kColour, kCrop | kColour, kCrop | kBrush, kColour | kBrush, kCrop | kColour | kBrush}) {
        SCOPED_TRACE(mask);
        // The last round left the preset's look in the file, so each round begins with a fresh
        // session in which every group has its own values.
        QFile::remove(path);
        WriteView3D(path, "M-1", temp);
        const Stored before = Read(path);
        Fill(*presenter, {{path, "M-1"}});
        EXPECT_EQ(RunPreset(*presenter, mask), std::vector<int>{int(BatchItemStatus::PresetApplied)});
        ExpectGroups(before, Read(path), mask);
        EXPECT_EQ(presenter->GetView()->GetBatchModel()->GetItemsCount(), 0) << "a run without failures empties the list";
        EXPECT_EQ(presenter->GetView()->GetViewMode(), Sessions);
    }
}

// The write fails after the preset has been applied in memory, and the container on disk must come
// through unchanged, with its old SKU as well.
TEST_F(BatchPresetRunTest, AFullDiscFailsTheItemAndLeavesTheOldContainer)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const QString folder = QString::fromStdString(scratch.File("disc"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/full.vxm");
    WriteView3D(path, "F-1", temp);
    const QByteArray digest = Digest(path);
    const Stored before = Read(path);
    const BatchItems items = Fill(*presenter, {{path, "F-2"}});
    // The disc is full from the moment the preset is applied until the
    // item has failed.
    std::unique_ptr<FileSizeLimit> limit;
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [&](float current, float) {
                         // Marker 90 comes after the load and before the save, as
                         // ProgressReachesTheWindowInTheOrderOfTheWork checks, so only the writing
                         // meets the limit. Testing for an existing limit keeps a repeated report
                         // from making a second one.
                         if (!limit && std::fabs(current - 90.0f) < 0.001f)
                             limit = std::make_unique<FileSizeLimit>(512);
                     },
                     Qt::DirectConnection);
    // Lifted on failure and on success alike, so the log and whatever is written after the item is
    // not limited too.
    QObject::connect(presenter, &BatchPresenter::SignalApplyPresetFailed, presenter,
                     [&](int, QString) { limit.reset(); }, Qt::DirectConnection);
    QObject::connect(presenter, &BatchPresenter::SignalApplyPresetFinished, presenter,
                     [&](int, QString) { limit.reset(); }, Qt::DirectConnection);

    EXPECT_EQ(RunPreset(*presenter, kCrop | kColour | kBrush), std::vector<int>{int(BatchItemStatus::Failed)});
    // Covers a run that ended without either signal; the checks below then still run without the
    // limit.
    limit.reset();
    EXPECT_EQ(Info(items[0]), Message("#SaveSessionDataError"));
    EXPECT_EQ(Digest(path), digest) << "the old container, byte for byte";
    EXPECT_EQ(Read(path).parameters, before.parameters);
    // Hidden files are listed as well, so a leftover under a dotted name would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"full.vxm"}))
        << "no half-written file beside it, the lock given back";
}

TEST_F(BatchPresetRunTest, ACancelDuringTheSecondLoadCancelsItAndTheRest)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<QString, QString>> sessions;
    for (const char* name : {"one", "two", "three"}) {
        sessions.push_back({DataPaths::View3D(QStringLiteral("%1.vxm").arg(name)), QStringLiteral("C-1")});
        WriteView3D(sessions.back().first, "C-1", temp);
    }
    // Taken before the run: the second session is loaded when the cancel comes, and must still
    // hold these parameters afterwards.
    const Stored untouched = Read(sessions[1].first);
    const BatchItems items = Fill(*presenter, sessions);
    // The operator presses Cancel while the second session loads; the load
    // goes on once the press has been taken.
    std::atomic<bool> pressed{false};
    // The handler runs directly in the thread that reports. It waits for a load of item 1 that has
    // begun, which with three rows at 50 is a total of 35, and ignores reports made in the main
    // thread, where waiting would block the very call it waits for.
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [&](float current, float total) {
                         const Report report = Classify(current, total, 3);
                         if (pressed || report.kind != 9 || report.item != 1 || current <= 0.0f
                             || QThread::currentThread() == qApp->thread())
                             return;
                         // Set before the call is posted, so later load reports return at once and
                         // Cancel is pressed a single time.
                         pressed = true;
                         // Queued, so CancelProcessing runs in the presenter's thread while
                         // RunPreset pumps its events. The worker is held until the request is
                         // seen, which makes the cancel fall inside this load on any machine.
                         QMetaObject::invokeMethod(presenter, [presenter] { presenter->CancelProcessing(); },
                                                   Qt::QueuedConnection);
                         velmoratest::WaitUntil([&] { return presenter->IsCancelRequested(); });
                     },
                     Qt::DirectConnection);

    const std::vector<int> logged = RunPreset(*presenter, kCrop | kColour | kBrush);
    EXPECT_TRUE(pressed);
    const int canceled = int(BatchItemStatus::Canceled);
    // The first item was finished before the press and keeps its result; the third is never
    // started but still gets a row in the log.
    EXPECT_EQ(logged, (std::vector<int>{int(BatchItemStatus::PresetApplied), canceled, canceled}));
    const QString text = TranslatorStatus::Tr(QStringLiteral("Canceled by user"));
    EXPECT_EQ(Info(items[1]), text);
    EXPECT_EQ(Info(items[2]), text);
    EXPECT_EQ(Read(sessions[1].first).parameters, untouched.parameters);
    const std::vector<std::string> lines = LogLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("Batch Processing: Applying preset canceled") != std::string::npos;
                           }),
              lines.end());
}

TEST_F(BatchPresetRunTest, ProgressReachesTheWindowInTheOrderOfTheWork)
{
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    const QString path = DataPaths::View3D(QStringLiteral("progress.vxm"));
    WriteView3D(path, "P-1", temp);
    Fill(*presenter, {{path, "P-1"}});
    std::vector<int> kinds;
    // Atomic because the direct handler writes it from the worker while the test reads it from the
    // main thread.
    std::atomic<bool> offWorker{false};
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [&](float, float) {
                         if (QThread::currentThread() == qApp->thread())
                             offWorker = true;
                     },
                     Qt::DirectConnection);
    // Queued after the presenter's own handler: the window already shows
    // the report when it is read here.
    std::vector<std::pair<int, int>> shown;
    // Runs in the presenter's thread, so kinds and shown are touched by one thread only. The
    // events of one signal are delivered in the order of its connections, and the presenter was
    // connected first.
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [&](float current, float total) {
                         const Report report = Classify(current, total, 1);
                         // Only a change of kind is noted, so any number of load or save reports
                         // in a row counts as one step.
                         if (kinds.empty() || kinds.back() != report.kind)
                             kinds.push_back(report.kind);
                         // The progress window may already be gone when a queued report arrives,
                         // and such a report is left out. The value is cut to a whole number, as
                         // the window keeps one.
                         if (VexaUploadProgress* window = presenter->GetView()->UploadProgress())
                             shown.push_back({int(current), window->CurrentProgress()});
                     },
                     Qt::QueuedConnection);
    EXPECT_EQ(RunPreset(*presenter, kColour), std::vector<int>{int(BatchItemStatus::PresetApplied)});
    EXPECT_FALSE(offWorker) << "every report is made by the worker";
    // Marker 40, the load, markers 70 and 90, then the save. With one row a marker equals its own
    // total, so 40 arrives as 40 and 40.
    EXPECT_EQ(kinds, (std::vector<int>{40, 9, 70, 90, 8}));
    ASSERT_FALSE(shown.empty());
    for (const auto& pair : shown)
        EXPECT_EQ(pair.first, pair.second);
}

// The child: runs the preset over the containers it is given and dies,
// without a word, in the third container's rewrite.
TEST_F(BatchPresetRunTest, ChildRunKilledInItsThirdRewrite)
{
    // Set only by the parent test, which passes the paths joined by '|'; a normal run of the suite
    // skips the case.
    const QString paths = qEnvironmentVariable("VELMORA_PRESET_KILL_SESSIONS");
    if (paths.isEmpty())
        GTEST_SKIP() << "run by AKilledRunLeavesEveryContainerWhole";
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<QString, QString>> sessions;
    for (const QString& path : paths.split('|'))
        sessions.push_back({path, QStringLiteral("K-2")});
    Fill(*presenter, sessions);
    const int rows = int(sessions.size());
    QObject::connect(presenter, &BatchPresenter::SignalUpdateProgress, presenter,
                     [rows](float current, float total) {
                         const Report report = Classify(current, total, rows);
                         // Item 2 is the third container, and current above 0 means its save is
                         // under way. With six rows and the save at 50, the total is (200 + 80 +
                         // 10) / 6, about 48.3. SIGKILL cannot be caught, so no destructor or
                         // clean-up runs, and the direct connection makes it strike in the middle
                         // of the save.
                         if (report.kind == 8 && report.item == 2 && current > 0.0f)
                             ::kill(::getpid(), SIGKILL);
                     },
                     Qt::DirectConnection);
    RunPreset(*presenter, kCrop | kColour | kBrush);
    // Reached only when the report never came; the parent then sees a normal exit instead of a
    // crash.
    ADD_FAILURE() << "the child outlived its third rewrite";
}

TEST_F(BatchPresetRunTest, AKilledRunLeavesEveryContainerWhole)
{
    QStringList paths;
    for (int k = 1; k <= 6; ++k) {
        // Kept in the scratch folder, since the child runs the same SetUp and empties the session
        // folder before it starts.
        paths << QString::fromStdString(scratch.File("item" + std::to_string(k) + ".vxm"));
        WriteView3D(paths.back(), "K-1", temp);
    }
    const Stored old = Read(paths.front());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_PRESET_KILL_SESSIONS", paths.join('|'));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BatchPresetRunTest.ChildRunKilledInItsThirdRewrite")});
    ASSERT_TRUE(child.waitForStarted(60000));
    ASSERT_TRUE(child.waitForFinished(5 * 60000));
    // Qt reports a process ended by a signal as CrashExit, which shows that the child was killed
    // and did not skip or finish.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    int rewritten = 0;
    bool leftLocks = false;
    for (int k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(paths[k].toStdString());
        // Remembers whether any file still has its lock beside it, as the kill does not say which
        // of them will.
        leftLocks = leftLocks || QFileInfo::exists(paths[k] + QStringLiteral(".lock"));
        const Stored stored = Read(paths[k]);
        ASSERT_TRUE(stored.parameters.is_object()) << "the container opens";
        EXPECT_EQ(stored.frames, size_t(kFrames));
        const bool isNew = HoldsPreset(stored);
        if (isNew) {
            ++rewritten;
        } else {
            EXPECT_EQ(stored.parameters, old.parameters) << "old parameters, whole";
        }
        // The first two must be new and the last three old. The third, k equal to 2, may be
        // either, depending on whether its new file was already in place, but never a mixture, as
        // the parameters above show.
        if (k < 2) {
            EXPECT_TRUE(isNew) << "rewritten before the kill";
        }
        if (k > 2) {
            EXPECT_FALSE(isNew) << "never reached";
        }
    }
    // The two finished before the kill, or three when the interrupted one had been replaced too.
    EXPECT_GE(rewritten, 2);
    EXPECT_TRUE(leftLocks) << "the dead run left its lock files";

    // The next run takes the dead run's locks over.
    BatchPresenter* presenter = OpenBatch();
    ASSERT_TRUE(presenter);
    std::vector<std::pair<QString, QString>> sessions;
    for (const QString& path : paths)
        sessions.push_back({path, QStringLiteral("K-3")});
    Fill(*presenter, sessions);
    // All six are applied although lock files of a dead process are still there, and although some
    // containers already hold the preset.
    EXPECT_EQ(RunPreset(*presenter, kCrop | kColour | kBrush),
              std::vector<int>(6, int(BatchItemStatus::PresetApplied)));
    // K-3 is used by this run alone, so finding it proves that each file was written again and not
    // just left as the child had it.
    for (const QString& path : paths)
        EXPECT_EQ(Read(path).sku, "K-3");
}

// The texts the preset run shows stand in both catalogues.
TEST(BatchPresetTexts, EveryShownKeyHasATextInEachCatalogue)
{
    for (const char* language : {"en", "ru"}) {
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/%1.ts").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        const QString catalogue = QString::fromUtf8(file.readAll());
        for (const char* key : {"#LoadSessionDataError", "#SaveSessionDataError", "#PresetAppliedFor3DView",
                                "#OrbSessionLoadErrorNotEnoughSpace", "#FileMightBeLocked", "Canceled by user"}) {
            // Finds the source element, then the first translation after it. A missing key gives
            // -1 and stops the test with the language and the key.
            const int at = catalogue.indexOf(QStringLiteral("<source>%1</source>").arg(key));
            ASSERT_GE(at, 0) << language << " " << key;
            const int translation = catalogue.indexOf(QStringLiteral("<translation>"), at);
            const int end = catalogue.indexOf(QStringLiteral("</translation>"), translation);
            // The opening tag has 13 characters, so an empty translation gives a distance of
            // exactly 13 and fails, while a single letter gives 14 and passes.
            EXPECT_GT(end - translation, int(QStringLiteral("<translation>").size())) << language << " " << key;
        }
    }
}

} // namespace
} // namespace modetest
