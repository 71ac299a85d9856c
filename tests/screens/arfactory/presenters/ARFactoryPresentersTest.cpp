/*
 * Checks the hologram screens' presenters without real windows: a click handler is called directly
 * and the effect is read from a view record, the message boxes, the settings and the session. The
 * fixture fills the image engine with six small frames and opens a saved session named shoe. Fake
 * views made by the factories all write to one shared ViewRecord. File dialogs are answered by a
 * driver and boxes by a script. Imports and exports finish after the click has returned, so the
 * tests wait for a box or a closing before they check the outcome.
 */
#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"
#include "screens/arfactory/presenters/CreateHologramStep1Presenters.h"
#include "screens/arfactory/presenters/CreateHologramStep2Presenter.h"
#include "screens/arfactory/presenters/EditHologramPresenter.h"
#include "tests/screens/arfactory/presenters/FakeStepViews.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Sources/Utils/FileDialogs/FileDialogDriver.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <opencv2/imgcodecs.hpp>

using namespace arfactorytest;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::FileDialogDriver;
using velmoratest::WaitUntil;

namespace {

// Expected texts go through the same translator as the presenters' own, so the tests compare keys
// and arguments and don't depend on the wording.
QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

// Catches the links the presenters hand to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the slot by its name, so "Open" must match the method below. The lookup needs the
    // moc data, which is why the .moc file is included at the end of this source.
    LinkCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    // The handler is registered for the whole process; left in place it would point to a destroyed
    // object.
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

class ARFactoryPresenters : public ::testing::Test
{
protected:
    // The translator is shared by the process, so one language set before the first test serves
    // the whole suite.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    // Each test starts from the same state: the engine and the user settings are singletons and
    // would otherwise carry frames, folders and the unit over from the test before.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto engine = VexaImgProc::GetImgProcLib();
        ASSERT_TRUE(engine->Reset());
        engine->ClearState();
        // cv::Mat takes rows first, so the frames are 64 wide and 48 high. The first channel holds
        // the frame number, which makes the six frames differ.
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i, 100, 200))));
        m_temp = vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("session-temp")).toStdString());
        ASSERT_TRUE(m_temp);
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(m_temp);
        m_session->CreateSession();
        ASSERT_TRUE(m_session->GetSession());
        // The name matters: EditedZip() builds its entry names from "shoe", and the import looks
        // for files named after the session.
        m_session->SetSessionPath(m_dir.filePath(QStringLiteral("shoe.vxm")));
        m_session->SetSessionSaved(true);
        m_arData = std::make_shared<ARSessionData>();
        // Without this, a folder or unit stored by one test would change the paths and sizes the
        // next one expects.
        UserSettings::Instance()->SetValue(QStringLiteral("ARFactoryExportFolder"), QString());
        UserSettings::Instance()->SetValue(QStringLiteral("ARFactoryImportFolder"), QString());
        UserSettings::Instance()->SetValue(QStringLiteral("ARFactoryUnit"), 0);
    }

    void TearDown() override
    {
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
    }

    template <class View>
    std::function<std::unique_ptr<View>(QWidget*)> Factory()
    {
        // The lambda holds its own reference to the record, so the record lives as long as a view
        // may write to it. The parent widget is ignored, as the fake has no window.
        return [record = m_view](QWidget*) { return std::make_unique<View>(record); };
    }
    std::shared_ptr<CreateHologramStep2Presenter> Step2()
    {
        auto presenter = CreateHologramStep2Presenter::Create(
            m_session, m_arData, nullptr, [record = m_view](QWidget*) -> std::unique_ptr<ICreateHologramStep2View> {
                return std::make_unique<FakeStep2View>(record);
            });
        // The callback writes to the fixture, so the presenter must not outlive the test.
        presenter->SetClosedCallback([this] { ++m_closed; });
        return presenter;
    }
    std::shared_ptr<EditHologramPresenter> Edit()
    {
        auto presenter = EditHologramPresenter::Create(
            m_session, m_arData, nullptr,
            [record = m_view](QWidget*) -> std::unique_ptr<IEditHologramView> {
                return std::make_unique<FakeEditView>(record);
            });
        presenter->SetClosedCallback([this] { ++m_closed; });
        return presenter;
    }

    // Numbered RGBA frames named as the export names them, the alpha a box
    // (an empty box makes the frame fully transparent), packed with zip.
    QString EditedZip(const QString& name, const cv::Rect& keep, const QStringList& extras = {},
                      int transparentFrame = -1)
    {
        const QString folder = m_dir.filePath(name + QStringLiteral("-files"));
        QDir().mkpath(folder);
        QStringList names;
        const QString prefix = HologramInteractor::ExportPrefix(QStringLiteral("shoe"));
        const int digits = HologramInteractor::ExportDigits(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            // All pixels start with alpha 0; only the kept box is made opaque. The frame numbered
            // transparentFrame skips that step and so has a valid size but an empty mask.
            cv::Mat image(48, 64, CV_8UC4, cv::Scalar(i, 100, 200, 0));
            if (i != transparentFrame)
                image(keep).setTo(cv::Scalar(i, 100, 200, 255));
            // The number is padded with zeros to the digits the export uses: with two digits frame
            // 3 ends in 03.png. A different width would make the check miss the files.
            names << prefix + QStringLiteral("%1.png").arg(i, digits, 10, QLatin1Char('0'));
            EXPECT_TRUE(cv::imwrite(QDir(folder).filePath(names.last()).toStdString(), image));
        }
        for (const QString& extra : extras) {
            // Extras are images under names outside the numbering; 4 x 4 is enough, since the
            // check only lists them.
            EXPECT_TRUE(cv::imwrite(QDir(folder).filePath(extra).toStdString(), cv::Mat(4, 4, CV_8UC4)));
            names << extra;
        }
        const QString zipPath = m_dir.filePath(name + QStringLiteral(".zip"));
        QProcess zip;
        // Running zip inside the folder with bare names keeps folder paths out of the archive's
        // entries. The test needs the zip program on the PATH.
        zip.setWorkingDirectory(folder);
        zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), zipPath} + names);
        EXPECT_TRUE(zip.waitForFinished(180000));
        EXPECT_EQ(zip.exitCode(), 0);
        return zipPath;
    }

    // Runs the operation with the next file dialog answered by the path
    // (an empty path cancels it).
    template <class Operation>
    void WithFileAnswer(const QString& path, Operation operation)
    {
        // The driver must exist before the operation runs, because the dialog opens during the
        // click.
        FileDialogDriver driver([path](QFileDialog& dialog) {
            if (path.isEmpty())
                dialog.reject();
            else
                FileDialogDriver::TypeAndAccept(dialog, path);
        });
        operation();
        // Fails when no dialog came up, so a click that silently does nothing is not taken for a
        // cancelled one.
        EXPECT_TRUE(driver.Acted());
    }

    // The texts pile up over the whole test, so count is the total so far and not the number of
    // new boxes.
    bool WaitForBoxes(const std::shared_ptr<ScriptedBoxes>& boxes, size_t count)
    {
        return WaitUntil([&] { return boxes->Texts().size() >= count; });
    }

    static QString ExportFolderSetting()
    {
        // The "?" default tells a setting that is missing from one that is stored.
        return UserSettings::Instance()->GetString(QStringLiteral("ARFactoryExportFolder"), QStringLiteral("?"));
    }

    static constexpr int kFrames = 6;
    QTemporaryDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<ARSessionData> m_arData;
    // One record for all fakes of a test: a second presenter's view overwrites what the first one
    // showed.
    std::shared_ptr<ViewRecord> m_view = std::make_shared<ViewRecord>();
    // Counts calls of the closed callback, so a test can tell closing once from closing twice.
    int m_closed = 0;
};

TEST_F(ARFactoryPresenters, SuggestedExportPaths)
{
    struct Case
    {
        const char* sessionFile; // "" for a session without a file name
        const char* folder;
        QString expected;
    };
    // The archive takes the session file's base name, with Model as the fallback. The session's
    // own folder is never suggested: /data/shoe.vxm without an export folder gives just shoe.zip.
    const Case cases[] = {
        {"", "", QStringLiteral("Model.zip")},
        {"", "/srv/out", QStringLiteral("/srv/out/Model.zip")},
        {"/data/shoe.vxm", "", QStringLiteral("shoe.zip")},
        {"/data/shoe.vxm", "/srv/out", QStringLiteral("/srv/out/shoe.zip")},
    };
    for (const Case& c : cases) {
        m_session->SetSessionPath(QString::fromUtf8(c.sessionFile));
        ARFactoryPresenterBase::SetExportFolder(QString::fromUtf8(c.folder));
        auto presenter = CreateHologramStep1ExportPresenter::Create(m_session, m_arData, nullptr,
                                                                    Factory<FakeExportView>());
        EXPECT_EQ(presenter->DefaultExportZipPath(), c.expected) << c.sessionFile << " in " << c.folder;
    }
}

TEST_F(ARFactoryPresenters, ExportOutcomes)
{
    auto boxes = ScriptedBoxes::Install();
    auto presenter
        = CreateHologramStep1ExportPresenter::Create(m_session, m_arData, nullptr, Factory<FakeExportView>());

    // Cancelled: nothing at all.
    WithFileAnswer(QString(), [&] { presenter->OnExportClicked(); });
    EXPECT_TRUE(m_view->enabled);
    EXPECT_EQ(ExportFolderSetting(), QString());
    EXPECT_TRUE(boxes->Texts().empty());

    // Exported: the view waits disabled, the folder is kept, the box tells.
    const QString target = m_dir.filePath(QStringLiteral("out/frames.zip"));
    // The target folder has to exist before the dialog is answered with a path in it.
    QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
    WithFileAnswer(target, [&] { presenter->OnExportClicked(); });
    // Checked before any waiting: the export is still running when the click returns, and the view
    // must be locked by then.
    EXPECT_FALSE(m_view->enabled);
    EXPECT_EQ(ExportFolderSetting(), m_dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(WaitForBoxes(boxes, 1));
    EXPECT_EQ(boxes->Texts()[0], Tr("#ExportPngsSucceeded"));
    EXPECT_TRUE(m_view->enabled);
    int code = -1;
    QProcess unzip;
    // The -t option reads every entry and checks it without unpacking; exit code 0 means the
    // archive is whole.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), target});
    ASSERT_TRUE(unzip.waitForFinished(180000));
    code = unzip.exitCode();
    EXPECT_EQ(code, 0);

    // Cannot start (no session to export): the failure at once, setting kept.
    presenter->Init(nullptr, m_arData);
    WithFileAnswer(m_dir.filePath(QStringLiteral("elsewhere.zip")), [&] { presenter->OnExportClicked(); });
    // No wait here: a start that fails is reported inside the click, so the second box must
    // already be there.
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[1], Tr("#ExportPngsFailed"));
    // elsewhere.zip lies directly in m_dir, so storing its folder in spite of the failure would
    // change this value.
    EXPECT_EQ(ExportFolderSetting(), m_dir.filePath(QStringLiteral("out")));
    EXPECT_TRUE(m_view->enabled);
}

TEST_F(ARFactoryPresenters, CheckAndImportTexts)
{
    using E = HologramInteractor::ImportError;
    struct MaskCase
    {
        E error;
        QString expected;
    };
    // The markup in the row with code 4 must come through unchanged, so escaping is not this
    // function's task. Codes 0 and 42 show that a value without a text of its own gets the general
    // message.
    const MaskCase maskCases[] = {
        {E{1, 3, QStringLiteral("a.png")}, Tr("#ARInvalidImages")},
        {E{2, 3, QStringLiteral("a.png")}, Tr("#ARInvalidImage").arg(QStringLiteral("a.png"))},
        {E{2, 7, QString()}, Tr("#ARInvalidImage").arg(QStringLiteral("7"))},
        {E{3, 0, QString()}, Tr("#InvalidImageSize").arg(QStringLiteral("0"))},
        {E{4, 2, QStringLiteral("<b>x</b>.png")}, Tr("#ARInvalidMaskBoundary").arg(QStringLiteral("<b>x</b>.png"))},
        {E{5, 0, QString()}, Tr("#ARInvalidResultBoundary")},
        {E{6, 0, QString()}, Tr("#ImportFailedBaseError") + QStringLiteral(" ") + Tr("#TryToFreeDiscSpace")},
        {E{0, 0, QString()}, Tr("#ImportFailedBaseError")},
        {E{42, 0, QString()}, Tr("#ImportFailedBaseError")},
    };
    for (const MaskCase& c : maskCases)
        EXPECT_EQ(ARFactoryPresenterBase::MaskImportErrorText(c.error), c.expected) << c.error.code;

    InputFilesCheckResult result;
    struct CheckCase
    {
        int code;
        QString expected;
    };
    // Code 1 means that the check passed and gives no text. For code 2 each extra file goes on its
    // own line after the heading.
    const CheckCase checkCases[] = {
        {1, QString()},
        {2, Tr("#ARExtraImagesList") + QStringLiteral("\ncover.png\nnotes.png")},
        {3, Tr("#ARInvalidImages")},
        {4, Tr("#FailedToOpenArchive")},
        {5, Tr("#ARInvalidImagesSpecific").arg(QStringLiteral("shoe_3.png"))},
        {0, Tr("#ImportFailedBaseError")},
    };
    // Both fields stay filled for all the codes, so a text that used the wrong one, or used one
    // where none belongs, would differ.
    result.extraFiles = {"cover.png", "notes.png"};
    result.missingFile = "shoe_3.png";
    for (const CheckCase& c : checkCases) {
        result.code = c.code;
        EXPECT_EQ(ARFactoryPresenterBase::CheckResultText(result), c.expected) << c.code;
    }
    // If the catalogue lacked a key, Tr() would give the same untranslated text on both sides and
    // the comparisons in these tests would still pass.
    for (const char* key : {"#ImportPngsFailed", "#ARInvalidImage", "#CheckARData", "#HologramCreated"})
        EXPECT_NE(Tr(key), QString::fromUtf8(key)) << key << " has no text in the catalogue";
}

TEST_F(ARFactoryPresenters, ImportOutcomesOnStepTwo)
{
    auto boxes = ScriptedBoxes::Install();
    auto presenter = Step2();

    // Code 4: the check itself fails and says why.
    const QString notZip = m_dir.filePath(QStringLiteral("broken.zip"));
    {
        QFile file(notZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip archive");
    }
    WithFileAnswer(notZip, [&] { presenter->OnImportPNGClicked(); });
    ASSERT_TRUE(WaitForBoxes(boxes, 1));
    // The reason is placed inside the general import message, so the user gets a single box and
    // not two.
    EXPECT_EQ(boxes->Texts()[0],
              Tr("#ImportPngsFailed").arg(Tr("#FailedToOpenArchive"), 0, QLatin1Char(' ')));
    EXPECT_TRUE(m_view->enabled);
    EXPECT_FALSE(m_view->filesUploaded);

    // A passed check and a failed import: the mask import's reason, the
    // frame named as plain text.
    const QString transparent = EditedZip(QStringLiteral("transparent"), cv::Rect(8, 4, 32, 40), {}, 2);
    WithFileAnswer(transparent, [&] { presenter->OnImportPNGClicked(); });
    ASSERT_TRUE(WaitForBoxes(boxes, 2));
    // The expected text is built from the error the interactor recorded, which keeps the test
    // independent of the index and name it chose.
    const HologramInteractor::ImportError error = presenter->GetInteractor()->GetImportError();
    EXPECT_EQ(boxes->Texts()[1], Tr("#ImportPngsFailed").arg(ARFactoryPresenterBase::MaskImportErrorText(error), 0,
                                                           QLatin1Char(' ')));
    // Code 0 also yields a text, the general one, so the comparison above could pass without any
    // recorded reason.
    EXPECT_NE(error.code, 0);
    // Neither import has succeeded by now, yet the folder of the chosen file is already
    // remembered.
    EXPECT_EQ(UserSettings::Instance()->GetString(QStringLiteral("ARFactoryImportFolder"), QString()),
              m_dir.path());

    // Code 2: the list of extra files first, then the import.
    m_view->heightValue = 40.0; // cm
    // Far from the masks' aspect on purpose: with a height of 40 the import must replace it by 40
    // * 32 / 40 = 32.
    m_view->widthValue = 3.0;
    const QString withExtras = EditedZip(QStringLiteral("extras"), cv::Rect(8, 4, 32, 40), {QStringLiteral("cover.png")});
    WithFileAnswer(withExtras, [&] { presenter->OnImportPNGClicked(); });
    // This click adds two boxes, the list of extras and the success, to the two from before.
    ASSERT_TRUE(WaitForBoxes(boxes, 4));
    EXPECT_TRUE(boxes->Texts()[2].startsWith(Tr("#ARExtraImagesList")));
    EXPECT_TRUE(boxes->Texts()[2].endsWith(QStringLiteral("\ncover.png")));
    EXPECT_EQ(boxes->Texts()[3], Tr("#ImportPngsSucceeded"));
    EXPECT_TRUE(m_view->filesUploaded);
    EXPECT_EQ(m_view->filesText, Tr("#FilesUploaded"));
    // The width follows the height by the masks' aspect (32 x 40).
    EXPECT_NEAR(m_view->widthValue, 32.0, 1e-6);
    EXPECT_TRUE(m_view->enabled);
}

TEST_F(ARFactoryPresenters, StepTwoCreatesTheHologram)
{
    auto boxes = ScriptedBoxes::Install();
    auto presenter = Step2();
    EXPECT_TRUE(m_view->floor);
    EXPECT_TRUE(m_view->autoRotation);
    EXPECT_FALSE(m_view->filesUploaded);
    EXPECT_EQ(m_view->filesText, Tr("#NoFilesUploaded"));

    // Nothing imported and a height that is no number: the check refuses.
    m_view->widthValue = 20.0;
    m_view->heightValue = 0.0;
    presenter->OnCreateHologramClicked();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], Tr("#CheckARData"));
    EXPECT_TRUE(m_view->heightRequired);
    EXPECT_FALSE(m_view->widthRequired);

    // Without a height the width stays after the import.
    WithFileAnswer(EditedZip(QStringLiteral("edited"), cv::Rect(8, 4, 32, 40)),
                   [&] { presenter->OnImportPNGClicked(); });
    ASSERT_TRUE(WaitForBoxes(boxes, 2));
    EXPECT_EQ(boxes->Texts()[1], Tr("#ImportPngsSucceeded"));
    EXPECT_EQ(m_view->widthValue, 20.0);

    // The unit of the height is stored and the next screen opens in it.
    m_view->unit = 1;
    presenter->OnUnitChanged();
    EXPECT_EQ(ARFactoryPresenterBase::Unit(), 1);
    // In unit 1 the numbers are stored as they stand: 0.5 high gives 0.5 * 32 / 40 = 0.4 wide, and
    // both reach the session unchanged. In unit 0 the screen shows a hundred times the stored
    // value.
    m_view->heightValue = 0.5;
    presenter->OnDimensionChanged();
    EXPECT_NEAR(m_view->widthValue, 0.4, 1e-9);
    // Entering a usable height also clears the mark that the refused click had set.
    EXPECT_FALSE(m_view->heightRequired);

    m_view->scaling = 33;
    m_view->autoRotationTime = 12.0;
    presenter->OnCreateHologramClicked();
    ASSERT_EQ(boxes->Texts().size(), 3u);
    EXPECT_EQ(boxes->Texts()[2], Tr("#HologramCreated"));
    // The percentage is divided in float and only then widened, and 33.0f / 100.0f is not the
    // double 0.33. The exact comparison holds only with the same float arithmetic.
    EXPECT_EQ(m_arData->scaling, static_cast<double>(33.0f / 100.0f));
    EXPECT_EQ(m_closed, 0) << "the factory closes only from the event loop";
    // The count must still be 0 right after the click and reach 1 only once events are processed,
    // so the presenter is not torn down inside its own handler.
    ASSERT_TRUE(WaitUntil([&] { return m_closed == 1; }));
    const ARSessionData stored = m_session->GetARSessionData();
    // Width first, then height. The size is asserted before the elements are read, as indexing
    // past the end would be undefined.
    ASSERT_EQ(stored.dimensions.size(), 2u);
    EXPECT_NEAR(stored.dimensions[0], 0.4, 1e-9);
    EXPECT_NEAR(stored.dimensions[1], 0.5, 1e-9);
    EXPECT_TRUE(m_session->HasUserMasks());

    auto next = Edit();
    next->Show();
    EXPECT_EQ(m_view->unit, 1);
}

TEST_F(ARFactoryPresenters, StepTwoOfAVideoSessionAndTheSessionsMasks)
{
    // Giving the session a video stream sets the flag; the stream's content is not needed for the
    // defaults of the screen.
    m_session->SetVideo(m_temp->CreateTempFile(std::string(), false));
    ASSERT_TRUE(m_session->IsVideoFlagSet());
    {
        auto presenter = Step2();
        // The photo session of the previous test starts with both options on, a video session with
        // both off.
        EXPECT_FALSE(m_view->floor);
        EXPECT_FALSE(m_view->autoRotation);
    }

    // Masks the session already holds: yes takes them without a dialog.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    // This presenter only prepares the session: it imports an archive and commits the masks,
    // without creating a hologram.
    auto seed = Step2();
    WithFileAnswer(EditedZip(QStringLiteral("edited"), cv::Rect(8, 4, 32, 40)), [&] { seed->OnImportPNGClicked(); });
    ASSERT_TRUE(WaitForBoxes(boxes, 1));
    seed->GetInteractor()->CommitMasks();
    ASSERT_TRUE(m_session->HasUserMasks());

    auto presenter = Step2();
    // Masks in the session don't count as imported on a new screen until the user agrees to take
    // them.
    EXPECT_FALSE(m_view->filesUploaded);
    int fileDialogs = 0;
    QTimer guard;
    // Without the guard an unexpected file dialog would hold up the click and the test would hang.
    // The timer fires every 10 ms, also while a dialog is open, rejects it and counts it, so the
    // fault shows as a failed check.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                ++fileDialogs;
                dialog->reject();
            }
    });
    guard.start(10);
    presenter->OnImportPNGClicked();
    EXPECT_EQ(fileDialogs, 0);
    // Read without waiting: the question and the taking of the session's masks both happen within
    // the click. The first text is from the seed import.
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[1], Tr("#UseSessionMasksInAR"));
    EXPECT_TRUE(m_view->filesUploaded);
    EXPECT_TRUE(presenter->GetInteractor()->HasMasks());
}

TEST_F(ARFactoryPresenters, EditShowsResetsAndApplies)
{
    // Sizes are stored in metres and the scaling as a fraction, so the screen in unit 0 must show
    // 30 and 60 and a scaling of 50.
    ARSessionData data;
    data.dimensions = {0.3, 0.6};
    data.scaling = 0.5;
    data.placeable = false;
    data.autoRotation = true;
    data.autoRotationTime = 20.0;
    m_session->SetARSessionData(data);
    // Only the rotation time is set in the shared data too; the sizes are set in the session
    // alone, so that is where the presenter has to read them.
    m_arData->autoRotationTime = 20.0;
    auto boxes = ScriptedBoxes::Install();
    auto presenter = Edit();
    presenter->Show();
    EXPECT_EQ(m_view->opened, 1);
    EXPECT_EQ(m_view->unit, 0);
    EXPECT_NEAR(m_view->widthValue, 30.0, 1e-9);
    EXPECT_NEAR(m_view->heightValue, 60.0, 1e-9);
    EXPECT_EQ(m_view->scaling, 50);
    EXPECT_FALSE(m_view->floor);
    EXPECT_TRUE(m_view->autoRotation);
    EXPECT_EQ(m_view->autoRotationTime, 20.0);

    WithFileAnswer(EditedZip(QStringLiteral("edited"), cv::Rect(8, 4, 32, 40)),
                   [&] { presenter->OnImportPNGClicked(); });
    ASSERT_TRUE(WaitForBoxes(boxes, 1));
    EXPECT_EQ(boxes->Texts()[0], Tr("#ImportPngsSucceeded"));
    EXPECT_TRUE(presenter->GetInteractor()->HasMasks());
    // 60 * 32 / 40 = 48 replaces the stored 30, which gives the reset below a changed width to
    // restore.
    EXPECT_NEAR(m_view->widthValue, 48.0, 1e-6) << "the width follows the height of 60 cm";

    // Changed after the import, so the reset has to undo both kinds of change: it drops the masks
    // and brings back the 50 and the 30 from the session.
    m_view->scaling = 150;
    presenter->OnResetClicked();
    EXPECT_FALSE(presenter->GetInteractor()->HasMasks());
    EXPECT_EQ(m_view->scaling, 50);
    EXPECT_NEAR(m_view->widthValue, 30.0, 1e-9);

    // The opposite of the step two test: here the width is the invalid one, and only its field may
    // be marked.
    m_view->widthValue = 0.0;
    presenter->OnApplyChangesClicked();
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[1], Tr("#CheckARData"));
    EXPECT_TRUE(m_view->widthRequired);
    EXPECT_FALSE(m_view->heightRequired);

    m_view->widthValue = 25.0;
    m_view->scaling = 75;
    // The reset has dropped the imported masks, yet Apply goes through: editing needs valid sizes
    // but no new masks.
    presenter->OnApplyChangesClicked();
    EXPECT_EQ(boxes->Texts().size(), 2u) << "Apply shows no message";
    ASSERT_TRUE(WaitUntil([&] { return m_closed == 1; }));
    const ARSessionData stored = m_session->GetARSessionData();
    ASSERT_EQ(stored.dimensions.size(), 2u);
    // 25 cm is stored as 0.25 m.
    EXPECT_NEAR(stored.dimensions[0], 0.25, 1e-9);
    EXPECT_EQ(stored.scaling, static_cast<double>(0.75f));
}

TEST_F(ARFactoryPresenters, StepOneNavigationClosingAndLinks)
{
    auto boxes = ScriptedBoxes::Install();
    int next = 0, exports = 0, removeBG = 0;
    auto main = CreateHologramStep1MainPresenter::Create(m_session, m_arData, nullptr, Factory<FakeMainView>());
    main->SetNextCallback([&] { ++next; });
    main->SetExportCallback([&] { ++exports; });
    main->SetRemoveBGCallback([&] { ++removeBG; });
    main->SetClosedCallback([&] { ++m_closed; });
    // The three buttons only pass the click on. Each counter must end at 1, so a callback wired to
    // the wrong button would show.
    main->OnCreateHologramClicked();
    main->OnExportPNGClicked();
    main->OnUseRemoveBGClicked();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(removeBG, 1);

    // The main screen hears nothing from its interactor.
    const QString target = m_dir.filePath(QStringLiteral("quiet.zip"));
    // Started on the interactor directly, past the presenter's own handlers, to prove that its end
    // reaches neither the boxes nor the view.
    ASSERT_TRUE(main->GetInteractor()->ExportFramesToZip(target));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(target); }));
    // The absence of a box proves something only after a late notice had its chance to arrive, so
    // the event queue is emptied several times first.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_TRUE(m_view->enabled);

    {
        // The catcher lives only for this block, so the https handler is removed again before the
        // rest of the test.
        LinkCatcher links;
        main->OnHowToEditPNGClicked();
        ASSERT_EQ(links.urls.size(), 1);
        EXPECT_EQ(links.urls[0], QUrl(LinksTable::Instance()->HowToEditPNG()));
    }

    // Closing ends the factory once, from the event loop.
    main->OnWindowClosed();
    EXPECT_EQ(m_closed, 0);
    ASSERT_TRUE(WaitUntil([&] { return m_closed == 1; }));
    // A second closing still waiting in the queue would be delivered in these rounds and raise the
    // count to 2.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 1);

    // Without a closed callback closing does nothing further.
    auto exportStep
        = CreateHologramStep1ExportPresenter::Create(m_session, m_arData, nullptr, Factory<FakeExportView>());
    int back = 0;
    exportStep->SetBackCallback([&] { ++back; });
    exportStep->OnBackClicked();
    EXPECT_EQ(back, 1);
    exportStep->OnWindowClosed();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 1);
}

} // namespace

#include "ARFactoryPresentersTest.moc"
