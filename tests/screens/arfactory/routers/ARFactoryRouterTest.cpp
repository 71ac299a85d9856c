// The hologram wizard over a real session: the first page and its
// question, the moves between pages through the pages' own buttons, and
// the end of the wizard.
#include "screens/arfactory/routers/ARFactoryRouter.h"
#include "screens/arfactory/routers/StepRouters.h"

#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Makes count fully white single-channel masks, PNG-encoded into a memory stream. They measure 64
// by 48 like the fixture's frames, so a set of kFrames masks matches the session in both number
// and size.
std::shared_ptr<vimage::IImageContainer> Masks(int count)
{
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}),
                                                       vstreams::OpenStdMemoryStream());
    for (int i = 0; i < count; ++i)
        builder->Add(vimage::opencv::MakeImage(cv::Mat(48, 64, CV_8UC1, cv::Scalar(255))));
    return builder->Finish();
}

// The shown top-level page of the wizard with that object name.
QDialog* ShownPage(const char* name)
{
    // Pages that were left stay alive but hidden, so the name alone is not enough and visibility
    // is tested as well. Without a match the result is null, which the callers assert on.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// Counts visible dialogs across the whole application, not just the wizard's, so a message box or
// a page left over from an earlier wizard would raise the number too.
int ShownPages()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget) && widget->isVisible())
            ++shown;
    return shown;
}

// Clicks a button by object name and then runs the event loop once, so that work the click has
// queued is done before the caller looks at the router. A failed assertion leaves only this
// helper; the calling test carries on.
void Press(QDialog* page, const char* button)
{
    ASSERT_TRUE(page);
    auto* found = page->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_TRUE(found) << button;
    found->click();
    QApplication::processEvents();
}

// The second step goes back through its step-one header.
void PressStepOne(QDialog* page)
{
    ASSERT_TRUE(page);
    auto* steps = page->findChild<HologramStepsWidget*>(QStringLiteral("frSteps"));
    ASSERT_TRUE(steps);
    // The header is a plain widget and not a button, so it needs a real mouse event; the point
    // only has to lie inside it.
    QTest::mouseClick(steps->GetFirstStep(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
}

// Gives each test a saved session of four frames in its own temporary folder. The image engine is
// shared by the whole process, so it is emptied both before and after a test to keep frames from
// leaking into the next one.
class ARFactoryRouters : public ::testing::Test
{
protected:
    // Used for the engine's frames and for the mask sets alike, so each frame has its mask.
    static constexpr int kFrames = 4;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto engine = VexaImgProc::GetImgProcLib();
        // Both calls come before the first AddFrame, so the engine holds exactly kFrames frames
        // when the session is created.
        ASSERT_TRUE(engine->Reset());
        engine->ClearState();
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i, 100, 200))));
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(
            vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("work")).toStdString()));
        m_session->CreateSession();
        ASSERT_TRUE(m_session->GetSession());
        m_session->SetSessionPath(m_dir.filePath(QStringLiteral("shoe.vxm")));
        m_session->SetSessionSaved(true);
        UserSettings::Instance()->SetValue(QStringLiteral("DontShowHowToRemoveBG"), true);
    }
    void TearDown() override
    {
        // The router goes first and the event loop then runs, so pages whose deletion was deferred
        // are gone before the engine they may show frames from is emptied.
        m_router.reset();
        QApplication::processEvents();
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
    }

    // Starts a wizard on the fixture's session and hands out a second reference to it. A test that
    // wants the wizard really gone must drop both its own pointer and m_router, because either one
    // keeps the router and its pages alive.
    std::shared_ptr<ARFactoryRouter> Start()
    {
        auto data = std::make_shared<ARFactoryData>();
        data->sessionHandler = m_session;
        // The end of the wizard is counted and the fixture's reference dropped, as an owner would
        // do. The callback captures the fixture, which outlives the router because TearDown
        // releases it.
        data->onClosed = [this] {
            ++m_closed;
            m_router.reset();
        };
        m_router = CreateARFactoryRouter(std::move(data));
        QApplication::processEvents();
        return m_router;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<ARFactoryRouter> m_router;
    // Number of times the wizard has reported its end; a cancel must bring it to exactly 1.
    int m_closed = 0;
};

TEST_F(ARFactoryRouters, TheFirstPageAndTheSourceMasksQuestion)
{
    // One start of the wizard: what the session holds, how the boxes are answered, and then the
    // expected number of questions, the first page and the value of the source-mask flag.
    struct Case
    {
        const char* name;
        bool attributes;
        bool userMasks;
        bool sourceMasks;
        std::deque<BoxAnswer> answers;
        size_t questions;
        int firstPage;
        bool flag;
    };
    // Attributes decide first and lead to the edit page. The question comes up only for source
    // masks with neither attributes nor user masks beside them, and closing the box counts as a
    // no. Only a yes sets the flag and skips straight to the second step.
    const Case cases[] = {
        {"AR attributes", true, false, true, {}, 0, EditHologram, false},
        {"source masks, yes", false, false, true, {BoxAnswer::First}, 1, CreateHologramStep2, true},
        {"source masks, no", false, false, true, {BoxAnswer::Second}, 1, CreateHologramStep1Main, false},
        {"source masks, box closed", false, false, true, {BoxAnswer::Escape}, 1, CreateHologramStep1Main, false},
        {"user and source masks", false, true, true, {}, 0, CreateHologramStep1Main, false},
        {"no masks", false, false, false, {}, 0, CreateHologramStep1Main, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is shared by all rows, so every input is written anew, cleared where a row
        // does not want it; otherwise the attributes of the first row would send all later ones to
        // the edit page.
        m_session->ResetARSessionData();
        if (c.attributes)
            m_session->SetARSessionData(ARSessionData{});
        m_session->ClearUserMasks();
        if (c.userMasks)
            m_session->SetUserMasks(Masks(kFrames));
        m_session->SetSourceMasks(c.sourceMasks ? Masks(kFrames) : nullptr);
        // Giving the flag the opposite of the expected value proves that the start wrote it. For
        // the row that expects true it begins as false.
        m_session->SetUseSourceMasksForAR(!c.flag); // every start sets it
        auto boxes = ScriptedBoxes::Install(c.answers, BoxAnswer::Second);
        auto router = Start();
        ASSERT_TRUE(router);
        EXPECT_EQ(boxes->Texts().size(), c.questions);
        EXPECT_EQ(router->CurrentStep(), c.firstPage);
        EXPECT_EQ(m_session->GetUseSourceMasksForAR(), c.flag);
        // Step routers are made when they are first needed, so right after the start only the
        // first page's id finds one and all the others give null.
        for (int id = 0; id <= EditHologramRemoveBGMain; ++id)
            EXPECT_EQ(router->FindStep(id) != nullptr, id == c.firstPage) << id;
        EXPECT_EQ(ShownPages(), 1);
        // Both references have to go: this one and the fixture's on the next line. The event loop
        // then removes the page, which the count of 0 confirms.
        router.reset();
        m_router.reset();
        QApplication::processEvents();
        EXPECT_EQ(ShownPages(), 0) << "every page goes with the wizard";
    }
}

TEST_F(ARFactoryRouters, TheRotationTimeIsTheSessionsDefault)
{
    auto router = Start();
    ASSERT_TRUE(router);
    EXPECT_DOUBLE_EQ(router->GetSessionData()->autoRotationTime, 10.0);
    // Compares the pointers themselves: repeated calls must hand out one shared data object and
    // not a fresh copy each time.
    EXPECT_EQ(router->GetSessionData(), router->GetSessionData());
}

TEST_F(ARFactoryRouters, WithoutASessionTheWizardStartsOnTheFirstPageWithoutARotationTime)
{
    // CreateSession is not called on this handler, so it carries no session from which a default
    // could be taken; -1 stands for that missing value.
    m_session = std::make_shared<orbsession::Photo3DSessionHandler>(
        vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("empty")).toStdString()));
    auto data = std::make_shared<ARFactoryData>();
    data->sessionHandler = m_session;
    // A router built directly and not started is enough to read the data, and it is gone again at
    // the end of the statement.
    EXPECT_DOUBLE_EQ(ARFactoryRouter(data).GetSessionData()->autoRotationTime, -1.0);
    auto router = Start();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Main);
}

TEST_F(ARFactoryRouters, PagesMoveThroughTheirButtons)
{
    auto router = Start();
    ASSERT_TRUE(router);
    // QPointer turns null when its widget is destroyed. That lets the test tell a page that is
    // merely hidden from one that is gone, which the last three checks rely on.
    QPointer<QDialog> main = ShownPage("CreateHologramStep1MainView");
    ASSERT_TRUE(main);
    // Kept to show later that a return to the page finds the same step router and not a newly made
    // one.
    auto* mainStep = router->FindStep(CreateHologramStep1Main);

    Press(main, "btnExportPNG");
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Export);
    EXPECT_FALSE(main->isVisible());
    QPointer<QDialog> exportPage = ShownPage("CreateHologramStep1ExportView");
    Press(exportPage, "btnBack");
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Main);
    EXPECT_EQ(ShownPage("CreateHologramStep1MainView"), main.data()) << "the same view comes back";
    EXPECT_EQ(router->FindStep(CreateHologramStep1Main), mainStep);
    ASSERT_TRUE(exportPage) << "a hidden page stays";
    EXPECT_FALSE(exportPage->isVisible());

    // The export page leads on to the second step too.
    Press(main, "btnExportPNG");
    // The export page object from the first visit is used again, which works only because a page
    // that was left is kept and shown once more.
    Press(exportPage, "btnCreateHologram");
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep2);
    QPointer<QDialog> step2 = ShownPage("CreateHologramStep2View");
    ASSERT_TRUE(step2);
    // GoNext is called directly because the page has no button for it; the current step must stay
    // where it is.
    router->FindStep(CreateHologramStep2)->GoNext();
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep2) << "the second step has no way forward";
    PressStepOne(step2);
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Main);

    // The first page's forward moves store where they lead.
    Press(main, "btnCreateHologram");
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep2);
    PressStepOne(step2);
    // NextStep is reached through ARModeRouterBase and not through the pointer FindStep returns,
    // so the cast is needed; it holds for this id only as long as its router derives from that
    // base.
    auto* first = static_cast<ARModeRouterBase*>(router->FindStep(CreateHologramStep1Main));
    Press(main, "btnExportPNG");
    // The stored target follows the latest forward move. The press before last went to the second
    // step, this one to the export page, so after going back GoNext opens the export page and not
    // the second step.
    EXPECT_EQ(first->NextStep(), CreateHologramStep1Export);
    Press(exportPage, "btnBack");
    first->GoNext();
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Export) << "GoNext follows the last forward move";
    EXPECT_EQ(ShownPages(), 1);

    // A switch to the page shown changes nothing.
    router->SwitchTo(CreateHologramStep1Export);
    EXPECT_TRUE(exportPage->isVisible());
    EXPECT_EQ(ShownPages(), 1);

    // Cancel ends the whole wizard.
    Press(exportPage, "btnClose");
    // The end is awaited and not checked at once, since it may take some event-loop turns after
    // the click. By then the callback has dropped the fixture's reference.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_closed == 1; }, 30000));
    // The last reference goes here. After the event loop has run, all three page pointers must be
    // null, the hidden pages included.
    router.reset();
    QApplication::processEvents();
    EXPECT_FALSE(main);
    EXPECT_FALSE(exportPage);
    EXPECT_FALSE(step2);
}

TEST_F(ARFactoryRouters, TheEditPagesLeadBackToTheEditPage)
{
    m_session->SetARSessionData(ARSessionData{});
    // No box is expected on this path, so the script is empty and only a fallback answer is given,
    // which keeps an unexpected box from blocking the test.
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
    auto router = Start();
    ASSERT_TRUE(router);
    EXPECT_EQ(router->CurrentStep(), EditHologram);
    QDialog* edit = ShownPage("EditHologramView");
    ASSERT_TRUE(edit);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(edit->grab().toImage().save(shots + QStringLiteral("/ar-page5.png")));
    // The edit page is the start of its own branch, so going back from it must leave the current
    // step unchanged.
    router->FindStep(EditHologram)->GoBack();
    EXPECT_EQ(router->CurrentStep(), EditHologram) << "the edit page has no way back";

    struct Move
    {
        int from;
        bool forward;
        int to;
    };
    // Each side page is left once forward and once back. In the edit branch both ways end on the
    // edit page; in the create branch forward gives the second step and back gives the first page.
    const Move moves[] = {
        {EditHologramRemoveBGReg, true, EditHologram},  {EditHologramRemoveBGReg, false, EditHologram},
        {EditHologramRemoveBGMain, true, EditHologram}, {EditHologramRemoveBGMain, false, EditHologram},
        {CreateHologramStep1Export, true, CreateHologramStep2}, {CreateHologramStep1Export, false, CreateHologramStep1Main},
        {CreateHologramRemoveBGReg, true, CreateHologramStep2}, {CreateHologramRemoveBGReg, false, CreateHologramStep1Main},
        {CreateHologramRemoveBGMain, true, CreateHologramStep2}, {CreateHologramRemoveBGMain, false, CreateHologramStep1Main},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << move.from << (move.forward ? " forward" : " back"));
        // SwitchTo jumps straight to any page whatever is shown now, so the rows do not depend on
        // one another and can be put in any order.
        router->SwitchTo(move.from);
        ASSERT_EQ(router->CurrentStep(), move.from);
        auto* step = router->FindStep(move.from);
        ASSERT_TRUE(step);
        if (move.forward)
            step->GoNext();
        else
            step->GoBack();
        EXPECT_EQ(router->CurrentStep(), move.to);
    }
    // Ids that name no page give null instead of a router, on both sides of the valid range. An
    // empty data pointer is fine here because nothing gets built.
    EXPECT_EQ(CreateStepRouter(8, router, {}), nullptr);
    EXPECT_EQ(CreateStepRouter(-1, router, {}), nullptr);
}

// The scaling slider moves in 25 % steps. Apply keeps a stored scaling the
// operator did not move exactly; a moved slider gives its own value.
TEST_F(ARFactoryRouters, ApplyKeepsAnUnmovedScalingExact)
{
    // The stored 5.37 is 537 %, which lies between two slider positions, so the slider stands at
    // 525 %. Untouched, Apply must still store 5.37 and not 5.25; one step up gives 550 %, stored
    // as 5.5 and not as 5.62.
    const struct
    {
        const char* what;
        int sliderSteps; // moved by this many steps, 0 untouched
        double stored;
    } cases[] = {
        {"untouched", 0, 5.37},
        {"moved one step up", 1, 5.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ARSessionData ar;
        ar.dimensions = {0.3, 0.2};
        ar.scaling = 5.37;
        m_session->SetARSessionData(ar);
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
        auto router = Start();
        ASSERT_TRUE(router);
        ASSERT_EQ(router->CurrentStep(), EditHologram);
        QDialog* edit = ShownPage("EditHologramView");
        ASSERT_TRUE(edit);
        auto* slider = edit->findChild<QSlider*>(QStringLiteral("sliderScaling"));
        ASSERT_TRUE(slider);
        // The move is relative to where the page put the slider, so the test needs no knowledge of
        // the slider's own numbering.
        if (c.sliderSteps != 0)
            slider->setValue(slider->value() + c.sliderSteps);
        Press(edit, "btnApply");
        EXPECT_DOUBLE_EQ(m_session->GetARSessionData().scaling, c.stored);
        // The fixture's reference goes here and the local one at the end of the pass, so each row
        // gets a wizard of its own that reads the attributes afresh.
        m_router.reset();
        QApplication::processEvents();
    }
}

TEST_F(ARFactoryRouters, ACallbackAfterTheWizardHasGoneDoesNothing)
{
    auto router = Start();
    ASSERT_TRUE(router);
    auto data = std::make_shared<ARFactoryData>();
    data->sessionHandler = m_session;
    // Taken from a second router that dies at the end of the inner block, so the pointer has
    // expired by the time a step router is built on it.
    std::weak_ptr<IARFactoryRouter> gone;
    {
        auto other = std::make_shared<ARFactoryRouter>(data);
        gone = other;
    }
    // An expired owner does not prevent the step router from being made, and the id is a valid
    // one, so a non-null result is expected.
    auto orphan = CreateStepRouter(CreateHologramStep1Export, gone, data);
    ASSERT_TRUE(orphan);
    // Each operation has to find its owner gone and return quietly. The live wizard shares the
    // same session but must not move, which the last check confirms.
    orphan->GoNext();
    orphan->GoBack();
    orphan->Show();
    orphan->Hide();
    orphan->ReleasePresenter();
    EXPECT_EQ(router->CurrentStep(), CreateHologramStep1Main);
}

} // namespace
