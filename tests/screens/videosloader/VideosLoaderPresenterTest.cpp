// The videos loader screen on its own: the file choice through the scripted
// open-files dialog, the sorting list's buttons, and the outcome of loads of
// real clips, with a view-mode manager of recording modes standing in for
// the screens it hands the videos to.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "tests/viewmodes/support/ManagerFixture.h"

#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/videosloader/VideosLoaderInteractor.h"
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Built at namespace scope, so it exists before any test starts. Its temporary home holds the
// cache folder that SetUp makes and the plain file that blocks the last test's storage, so what
// one test leaves there the next one finds.
velmoratest::SandboxHome g_home;

// The lambda runs during static initialisation because Qt reads QT_QPA_PLATFORM when the
// application object is built, which is too early for a fixture to set it. It yields true on every
// path, with or without a display.
const bool kOnXServer = [] {
    // A platform chosen from outside wins, and without a display the choice stays with Qt.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Pick and Listed look for the tree view and the name edit inside the dialog, and a native
    // dialog would not offer them as child widgets.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

constexpr int kWait = 300000; // generous: the machine is shared

// Qt calls a message handler on whichever thread logs, so g_debug is touched only under this lock.
std::mutex g_debugMutex;
QStringList g_debug;

// Installed around one load at a time. While it is in place it replaces the usual output and keeps
// messages of every type, which AnalyticsEvents then searches.
void KeepDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    g_debug << text;
}

// Counts the kept messages that contain the quoted key. A message counts once however often the
// key occurs in it, so the sum is right as long as each event is logged as one message.
int AnalyticsEvents()
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    int events = 0;
    for (const QString& line : g_debug)
        events += line.contains(QStringLiteral("\"FileExtension\"")) ? 1 : 0;
    return events;
}

QString Fixture(const char* name)
{
    return QString::fromStdString(loadingfixtures::Path(name));
}

// "h264.mp4" with a display matrix of a quarter turn.
QString RotatedClip()
{
    const QString out = QStringLiteral(LOADING_FIXTURE_DIR "/rotated90.mp4");
    if (!QFile::exists(out)) {
        // ffmpeg writes under a scratch name, so a run broken off half way leaves nothing that the
        // existence check would take for a finished clip. The name still ends in .mp4, from which
        // ffmpeg picks the container.
        const QString scratch = out + QStringLiteral(".part.mp4");
        QProcess ffmpeg;
        // The streams are copied, not encoded again, so the clip differs from its source in the
        // rotation alone. The -y lets a scratch file left by a failed run be overwritten.
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-y", "-i", Fixture("h264.mp4"),
                                                "-c", "copy", "-metadata:s:v:0", "rotate=90", scratch});
        // The wait also fails when ffmpeg could not be started. The empty path then stops the
        // calling test at its assertion.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            return {};
        // Renaming does not overwrite: if another process has put the clip there meanwhile, that
        // one stays and its path is returned.
        QFile::rename(scratch, out);
    }
    return out;
}

// The names the open-files dialog lists in the folder.
QStringList Listed(QFileDialog* dialog)
{
    QStringList names;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return names;
    // The model holds more than the folder shown, so only the rows directly below the view's root
    // are read.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    // Sorted by plain string comparison, which makes the result independent of the view's own
    // order: "v10.mp4" comes before "v2.mp4" because '1' is less than '2'.
    names.sort();
    return names;
}

// Picks the given names of the folder in the next open-files dialog.
DialogScript Pick(const QString& folder, const QStringList& names, QStringList* listed = nullptr)
{
    // The step runs after Pick has returned, so it captures by value. The pointer to the listed
    // names is copied too, and its target must outlive the script.
    return DialogScript("QFileDialog", {[=](QWidget* widget) {
                            auto* dialog = static_cast<QFileDialog*>(widget);
                            dialog->setDirectory(folder);
                            // The dialog fills its model in the background after the folder is
                            // set. If nothing has appeared after 30 seconds, the list stays empty
                            // and the caller's comparison fails.
                            if (listed)
                                (void)QTest::qWaitFor([&] { return !Listed(dialog).isEmpty(); }, 30000);
                            if (listed)
                                *listed = Listed(dialog);
                            QStringList quoted;
                            // The dialog takes several names in its edit only when each is quoted,
                            // as in "v10.mp4" "v2.mp4".
                            for (const QString& name : names)
                                quoted << QLatin1Char('"') + name + QLatin1Char('"');
                            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                ->setText(quoted.join(QLatin1Char(' ')));
                            // QFileDialog makes accept protected while QDialog has it public. It
                            // is virtual, so the file dialog's own version still runs and reads
                            // the name edit.
                            static_cast<QDialog*>(dialog)->accept();
                        }});
}

QStringList Names(const FileList& files)
{
    QStringList names;
    for (const QString& path : files)
        names << QFileInfo(path).fileName();
    return names;
}

class VideosLoader : public viewmodetest::ManagerFixture
{
protected:
    void SetUp() override
    {
        // Everything below is repeated for each test, though the sandbox is shared: making an
        // existing folder succeeds, and linking over an existing link fails without harm, so the
        // first test's link stays in use.
        ManagerFixture::SetUp();
        // The shared colour tables, so that each is generated once.
        const QString cache = g_home.TempHome() + QStringLiteral("/cache");
        QDir().mkpath(cache);
        QFile::link(QString::fromStdString(loadingfixtures::TablesFolder()), cache + QStringLiteral("/LookUpTables"));
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), cache);
        // The lambda outlives this function, so it holds its own copy of the path.
        storage = std::make_shared<TemporaryStorage>([cache] { return cache + QStringLiteral("/VelmoraTemp"); });
    }

    // Loads the files and waits until the outcome has been handled.
    void Load(VideosLoaderPresenter& presenter, const QStringList& files)
    {
        presenter.SetFiles(files);
        presenter.StartLoading();
        // StartLoading has to report loading before it returns, or this wait would end at once. A
        // failed assertion leaves only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.IsLoading(); }, kWait));
        // One more turn of the event loop delivers what was queued when loading ended, so boxes
        // and button states are settled for the caller.
        QTest::qWait(0);
    }

    std::shared_ptr<TemporaryStorage> storage;
};

// Takes one list through its whole life: two videos chosen, a third added, a repeated one refused,
// a removal without selection, and Cancel. After the third has joined, the count must stay at
// three to the end.
TEST_F(VideosLoader, TheChosenVideosAreListedInNaturalOrderAndTheListsButtonsKeepNamesUnique)
{
    ASSERT_TRUE(kOnXServer);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // All four are copies of one clip, so what the dialog lists depends on the names alone.
    for (const char* name : {"v10.mp4", "v2.mp4", "b.MXF", "c.txt"})
        ASSERT_TRUE(QFile::copy(Fixture("h264.mp4"), dir.filePath(QLatin1String(name))));

    VideosLoaderPresenter presenter(storage, nullptr);
    FilesSortView* view = presenter.View();
    ASSERT_TRUE(view);
    // Titles and messages are compared as their keys, so these checks need a run without a
    // translation catalogue.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("#CheckVideosOrder"));
    QStringList listed;
    {
        auto script = Pick(dir.path(), {"v10.mp4", "v2.mp4"}, &listed);
        ASSERT_TRUE(presenter.SelectFiles());
    }
    EXPECT_EQ(listed, (QStringList{"b.MXF", "v10.mp4", "v2.mp4"})) << "the video filter, any letter case";
    // Numbers within names compare by value, so 2 comes before 10, although the dialog's plain
    // order and the order of picking both had v10 first.
    EXPECT_EQ(Names(view->GetFiles()), (QStringList{"v2.mp4", "v10.mp4"}));
    ASSERT_TRUE(presenter.ShowFilesView());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));

    // A new name and a listed one: only the new one joins.
    auto boxes = ScriptedBoxes::Install();
    {
        auto script = Pick(dir.path(), {"b.MXF", "v2.mp4"});
        presenter.AddFiles();
    }
    // The new video is appended, not sorted in: natural order would have put "b.MXF" first. The
    // repeated "v2.mp4" is dropped without a box, because something new was left to add.
    EXPECT_EQ(Names(view->GetFiles()), (QStringList{"v2.mp4", "v10.mp4", "b.MXF"}));
    const QStringList files = presenter.Files();
    EXPECT_EQ(Names(FileList(files.begin(), files.end())), Names(view->GetFiles())) << "read back from the list";
    EXPECT_TRUE(boxes->Texts().empty());
    {
        auto script = Pick(dir.path(), {"v2.mp4"});
        presenter.AddFiles();
    }
    // With nothing new in the choice, the user is told, and the list stays as it was.
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#FilenamesAreNotUnique"));

    // The removal works on the selected rows, so the selection is emptied first to be certain of
    // the case under test.
    view->Form().listWgt->clearSelection();
    presenter.RemoveSelectedFiles();
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#FileListEmpty")) << "no selection, though files are listed";
    EXPECT_EQ(view->GetFilesCount(), 3);

    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(view->grab().toImage().save(shots + QStringLiteral("/videos-loader-list.png")));

    // Cancel only hides the view. The list survives it.
    presenter.Cancel();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(presenter.Files().size(), 3);
}

// Loads six sets of files, each with a fresh presenter, and checks both ways out: a container
// handed to mode 10 with the view hidden, or one message with the view enabled and the list
// unchanged.
TEST_F(VideosLoader, AlikeVideosGoToTheVideoScreenAndEveryOtherOutcomeKeepsTheList)
{
    const QString h264 = Fixture("h264.mp4");
    const QString rotated = RotatedClip();
    ASSERT_FALSE(rotated.isEmpty());
    // Damaged MP4 headers of the metadata reader's fuzz corpus, under a video's name.
    QTemporaryDir damaged;
    const QString corpus = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/");
    const QString garbled = damaged.filePath(QStringLiteral("garbled.mp4"));
    const QString truncated = damaged.filePath(QStringLiteral("truncated.mp4"));
    ASSERT_TRUE(QFile::copy(corpus + QStringLiteral("damaged-endless-loop.mp4"), garbled));
    ASSERT_TRUE(QFile::copy(corpus + QStringLiteral("header_only"), truncated));
    // Frame rates may differ within a set, but a quarter turn may not. A single video that cannot
    // be opened refuses the whole set, even beside a good one.
    const struct
    {
        const char* name;
        QStringList files;
        const char* message; // empty: on to mode 10 at once
    } rows[] = {
        {"one video", {h264}, ""},
        {"another frame rate", {h264, Fixture("fps50.mp4")}, ""},
        {"a quarter turn in the metadata", {h264, rotated}, "#VideosAreDifferent"},
        {"not a video", {h264, Fixture("text.mp4")}, "#CantOpenVideo"},
        {"a garbled MP4 header", {h264, garbled}, "#CantOpenVideo"},
        {"a truncated MP4 header", {truncated}, "#CantOpenVideo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VideosLoaderPresenter presenter(storage, nullptr);
        // Shown first, so that finding it hidden afterwards proves that the load hid it.
        presenter.View()->show();
        auto boxes = ScriptedBoxes::Install();
        // The container of an earlier row would otherwise satisfy the wait below at once.
        ModeOf(10)->lastData.reset();
        {
            std::lock_guard<std::mutex> lock(g_debugMutex);
            g_debug.clear();
        }
        // The import report is debug output of its own category, off unless asked for.
        QLoggingCategory::setFilterRules(QStringLiteral("revidovuz.video.analytics.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(&KeepDebug);
        Load(presenter, row.files);
        // Put back before any assertion of this test can return. A failure inside Load does not
        // skip this line, since it ends only Load.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Videos that fail to open are counted as well: the row with the truncated header alone
        // still expects one event.
        EXPECT_EQ(AnalyticsEvents(), row.files.size()) << "one import event per video";
        const auto handed =
            std::dynamic_pointer_cast<mode::TransmittedMultipleVideoPlayerContainer>(ModeOf(10)->lastData);
        if (QString::fromLatin1(row.message).isEmpty()) {
            // The hand-over may come after loading has ended, so the value read before this branch
            // is not relied on here.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ModeOf(10)->lastData != nullptr; }, kWait));
            const auto container = std::dynamic_pointer_cast<mode::TransmittedMultipleVideoPlayerContainer>(
                ModeOf(10)->lastData);
            ASSERT_TRUE(container);
            ASSERT_EQ(container->results.size(), size_t(row.files.size()));
            EXPECT_EQ(container->streams.size(), size_t(row.files.size()));
            for (const auto& result : container->results)
                EXPECT_TRUE(result.Succeeded()) << "with the colour table made for it";
            EXPECT_TRUE(container->tempFolder);
            EXPECT_FALSE(container->flag);
            EXPECT_FALSE(presenter.View()->isVisible());
            EXPECT_TRUE(boxes->Texts().empty());
        } else {
            EXPECT_FALSE(handed);
            ASSERT_EQ(boxes->Texts().size(), 1u);
            EXPECT_EQ(boxes->Texts().back(), QString::fromLatin1(row.message));
            EXPECT_TRUE(presenter.View()->isEnabled());
            EXPECT_EQ(presenter.Files(), row.files);
        }
    }
}

// The same video is loaded twice, first refused and then accepted. The refusal must leave the
// screen in a state from which the second load can start.
TEST_F(VideosLoader, HevcVideosGoOnOnlyAfterYes)
{
    VideosLoaderPresenter presenter(storage, nullptr);
    presenter.View()->show();
    ModeOf(10)->lastData.reset();
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        Load(presenter, {Fixture("hevc.mp4")});
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#HEVCLongProcessing"));
        EXPECT_FALSE(ModeOf(10)->lastData) << "No keeps the screen";
        EXPECT_TRUE(presenter.View()->isVisible() && presenter.View()->isEnabled());
        EXPECT_EQ(presenter.Files().size(), 1);
    }
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    // The files are read back from the presenter, so this load also shows that the refusal kept a
    // usable list.
    Load(presenter, presenter.Files());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ModeOf(10)->lastData != nullptr; }, kWait));
    EXPECT_FALSE(presenter.View()->isVisible());
}

TEST_F(VideosLoader, TheSummaryChoosesTheMessage)
{
    // An HEVC video the system cannot decode, shown with the codecs link.
    VideosLoaderPresenter presenter(storage, nullptr);
    presenter.SetFiles({QStringLiteral("/nowhere/a.mp4")});
    auto boxes = ScriptedBoxes::Install();
    // The outcome is reported by hand and no load takes place, which is why the path above need
    // not exist.
    presenter.OnVideosLoadingComplete(revidovuz::LoadingHevcError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Texts().empty(); }, kWait));
    EXPECT_EQ(boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                                         .arg(LinksTable::Instance()->MediaFoundationCodecs()));

    // This video is open but has no converter. Alone it is summarised as not opened, yet it can
    // still be compared with another video.
    revidovuz::VideoLoadingResult opened;
    opened.video = std::make_shared<loadingfixtures::ScriptedOpening>(0, loadingfixtures::ValidInfo());
    opened.converter = nullptr;
    revidovuz::VideoLoadingResult hevc;
    hevc.error = revidovuz::LoadingHevcError;
    // No results at all count as not opened. An HEVC error outranks that: the opened video and the
    // HEVC failure together give LoadingHevcError.
    const struct
    {
        std::vector<revidovuz::VideoLoadingResult> results;
        int summary;
    } rows[] = {{{}, revidovuz::LoadingNotOpened},
                {{opened}, revidovuz::LoadingNotOpened},
                {{opened, hevc}, revidovuz::LoadingHevcError}};
    for (const auto& row : rows)
        EXPECT_EQ(VideosLoaderInteractor::Summarise(row.results), row.summary);
    EXPECT_FALSE(VideosLoaderInteractor::VideosAreAlike(opened, hevc)) << "no video";
    EXPECT_TRUE(VideosLoaderInteractor::VideosAreAlike(opened, opened));
}

TEST_F(VideosLoader, WithoutATemporaryFolderNothingLoads)
{
    // A plain file takes the place of the parent folder, so creating "temp" below it fails
    // whatever rights the user running the test has.
    const QString blocker = g_home.TempHome() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    VideosLoaderPresenter presenter(std::make_shared<TemporaryStorage>([blocker] { return blocker + "/temp"; }),
                                    nullptr);
    auto boxes = ScriptedBoxes::Install();
    presenter.SetFiles({Fixture("h264.mp4")});
    presenter.StartLoading();
    // Checked without waiting: the refusal must be complete when StartLoading returns.
    EXPECT_FALSE(presenter.IsLoading());
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("#ErrorTempDirectoryAccess"));
    EXPECT_TRUE(presenter.View()->isEnabled());
}

} // namespace
