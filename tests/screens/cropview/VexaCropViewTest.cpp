/*
 * Drives the crop screen directly, without a main window, and checks what it does to the frame
 * order, the crop transform, the user settings and the session's saved flag. The engine, the
 * settings and the mode history are process-wide, so the fixture brings them to a known state and
 * the loops inside the tests undo what a round leaves behind. A test opens the screen from a
 * chosen previous mode, calls its click handlers, then reads the engine and the emitted signals.
 * Message boxes are answered from a script, which also records the questions asked.
 */
#include "screens/cropview/VexaCropView.h"

#include "Module/Filtering/Profiles/PresetEditState.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSpinBox>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Built during static initialisation, so it exists before the fixture first touches the user
// settings.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Sets both the number of frames put into the engine and the length of the expected orders, so
// they change together.
constexpr int kFrames = 6;

std::vector<int32_t> NaturalOrder()
{
    std::vector<int32_t> order(kFrames);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Frame 0 stays in front and the rest run backwards, so six frames give 0, 5, 4, 3, 2, 1.
// Reversing once more gives the natural order again.
std::vector<int32_t> ReversedOrder()
{
    std::vector<int32_t> order{0};
    for (int k = kFrames - 1; k > 0; --k)
        order.push_back(k);
    return order;
}

// The crop screen on its own, over the process-wide engine holding a small
// series (no viewer: the data parts only).
class CropScreen : public ::testing::Test
{
protected:
    // Also called by hand from a table test, so it must work on a fixture that was already set up.
    void SetUp() override
    {
        ModeHistory::Global().Reset();
        auto engine = VexaImgProc::GetImgProcLib();
        // The shared engine is pointed at this fixture's own folder before any frame is added.
        engine->Caches().SetCacheFolder(QString::fromStdString(m_cacheDir.Path()));
        ASSERT_TRUE(engine->Reset());
        // The first colour channel is 10 * k, running from 0 to 50, so no two frames have the same
        // pixels.
        for (int k = 0; k < kFrames; ++k)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(10 * k, 40, 200))));
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        // The session starts as saved, so an unsaved flag seen later comes from the screen or from
        // the test itself.
        m_session->SetSessionSaved(true);
        // The settings object outlives a test and some tests store false here, so the value is
        // written again each time.
        UserSettings::Instance()->SetValue(QStringLiteral("ClockwiseRotation"), true);
        m_screen = std::make_shared<VexaCropView>(ModeDialogInfo{});
    }

    // Can run twice in a row, once from a table row and once from the framework; the second time
    // the screen pointer is already empty.
    void TearDown() override
    {
        PresetEditState::Instance().End();
        m_screen.reset();
        ModeHistory::Global().Reset();
    }

    // The switch from `previous` to the crop screen with the session.
    void Open(int previous)
    {
        // The history must hold exactly the previous mode and then 13, because the screen's
        // behaviour on opening, on Continue and on Back depends on where it was opened from.
        ModeHistory::Global().Reset();
        PushViewModeId(previous);
        PushViewModeId(13);
        m_screen->OpenSession(13, MakeTransmittedSessionContainer(m_session));
        m_screen->OnAfterOpen();
    }

    // Takes the screen away and back without CloseSession or a new OpenSession, so it keeps the
    // session it already had.
    void HideAndReshow()
    {
        m_screen->OnBeforeClose();
        m_screen->Hide();
        m_screen->Reshow();
        m_screen->OnAfterOpen();
    }

    // Read from the engine rather than the screen, so the tests see the effect on the data itself.
    static std::vector<int32_t> Order() { return VexaImgProc::GetImgProcLib()->Caches().GetFramesOrder(); }
    // Returns a reference, which lets tests prepare the transform as well as read it.
    static VexaImgProc::ImageTransform& Transform() { return VexaImgProc::GetImgProcLib()->GetTransform(); }
    const VexaCropViewForm& Ui() const { return m_screen->Form(); }

    // Declared first and so destroyed last, after the screen and the session.
    velmoratest::TempDir m_cacheDir;
    // Kept here so that tests can hand the same session in again or replace it with a fresh one.
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<VexaCropView> m_screen;
};

TEST_F(CropScreen, TheDirectionCheckComparesTheChosenAndTheDetectedTurn)
{
    // When both turns agree nothing is asked, and a chosen false reverses the frames. When they
    // differ, the first answer leaves the detected flag true and the second leaves it false, and
    // the frames are reversed exactly when that changes the flag: detected true with the second
    // answer ends as false and reversed.
    const struct
    {
        bool chosen;
        bool detected;
        BoxAnswer answer;
        const char* question; // nullptr: none asked
        bool reversed;
        bool detectedAfter;
    } table[] = {
        {true, true, BoxAnswer::First, nullptr, false, true},
        {false, false, BoxAnswer::First, nullptr, true, false},
        {false, true, BoxAnswer::First, "ClockwiseQuestion", false, true},
        {false, true, BoxAnswer::Second, "ClockwiseQuestion", true, false},
        {true, false, BoxAnswer::First, "NotClockwiseQuestion", true, true},
        {true, false, BoxAnswer::Second, "NotClockwiseQuestion", false, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "chosen " << row.chosen << " detected " << row.detected);
        // Each row needs a new session and the natural frame order, since the check runs once per
        // session and changes the shared engine.
        SetUp();
        // Must follow SetUp, which stores true.
        UserSettings::Instance()->SetValue(QStringLiteral("ClockwiseRotation"), row.chosen);
        m_session->SetDetectedClockwise(row.detected);
        // The script has to be in place before Open, because the question comes up while the
        // screen opens. In rows without a question the answer stays unused.
        auto boxes = ScriptedBoxes::Install({row.answer});
        Open(15);
        std::vector<QString> asked;
        if (row.question)
            asked.push_back(TranslatorMessage::Tr(QLatin1String(row.question)));
        // With a null question the expected list is empty, so an unexpected box fails here too.
        EXPECT_EQ(boxes->Texts(), asked);
        EXPECT_EQ(Order(), row.reversed ? ReversedOrder() : NaturalOrder());
        EXPECT_EQ(m_session->GetDetectedClockwise(), row.detectedAfter);
        EXPECT_FALSE(m_screen->IsReversed()) << "the check's reversal is no edit of the screen";
        EXPECT_FALSE(m_screen->IsDirectionCheckPending());

        // Shown again for the same session: no second check.
        HideAndReshow();
        EXPECT_EQ(boxes->Texts(), asked);
        EXPECT_EQ(Order(), row.reversed ? ReversedOrder() : NaturalOrder());

        // Nothing edited here: Back leaves at once.
        QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
        m_screen->OnClickBack();
        EXPECT_EQ(back.count(), 1);
        EXPECT_EQ(boxes->Texts(), asked);
        EXPECT_EQ(Order(), row.reversed ? ReversedOrder() : NaturalOrder()) << "the check's reversal is kept";
        TearDown();
    }
}

TEST_F(CropScreen, TheCheckRunsOnlyAfterARecordingOrAVideoAndOncePerSession)
{
    // Chosen false with detected false is the pair that reverses without a question, so the frame
    // order alone tells whether the check ran.
    UserSettings::Instance()->SetValue(QStringLiteral("ClockwiseRotation"), false);
    m_session->SetDetectedClockwise(false);
    auto boxes = ScriptedBoxes::Install();
    // One session goes through all four openings; none of these previous modes may trigger the
    // check.
    for (int previous : {12, 34, 11, 0}) {
        Open(previous);
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
        EXPECT_EQ(Order(), NaturalOrder()) << previous;
    }
    // A new session is needed per round, or the second round would count as already checked.
    for (int previous : {10, 33}) {
        // A series fresh from the video screen.
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        m_session->SetDetectedClockwise(false);
        Open(previous);
        EXPECT_EQ(Order(), ReversedOrder()) << previous;
        // The same session handed in again, with or without closing the
        // screen between (the way to the editor closes it, Back from there
        // hands the session back): no second check.
        m_screen->OnBeforeClose();
        // Opened again without CloseSession. A second check would turn 0, 5, 4, 3, 2, 1 back into
        // the natural order, so the reversed order proves that none ran.
        m_screen->OpenSession(13, MakeTransmittedSessionContainer(m_session));
        m_screen->OnAfterOpen();
        EXPECT_EQ(Order(), ReversedOrder()) << previous;
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
        // The same session once more, this time after a full close and with a rebuilt history.
        Open(previous);
        EXPECT_EQ(Order(), ReversedOrder()) << previous;
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
        // The engine keeps its frames between rounds, so the reversal is undone for the next
        // previous mode to start from the natural order.
        VexaImgProc::GetImgProcLib()->Caches().ReverseFrames();
        ASSERT_EQ(Order(), NaturalOrder());
    }
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(CropScreen, RotateTurnsAQuarterBackAndSwapsTheAspectBoxes)
{
    Open(0);
    QCheckBox* check = Ui().chbAspectRatio;
    // Clicked like a user would, so the handler that enables the boxes runs.
    check->click();
    ASSERT_TRUE(check->isChecked());
    EXPECT_TRUE(Ui().spinAspectWidth->isEnabled());
    EXPECT_EQ(Ui().spinAspectWidth->value(), 3);
    EXPECT_EQ(Ui().spinAspectHeight->value(), 2);
    std::vector<int> rotations{Transform().Current().rotation};
    // Each click goes back by 90 degrees, from 0 to 270, 180, 90 and 0, and swaps the two aspect
    // numbers. Four swaps cancel out, which is why 3 by 2 is expected again after the loop.
    for (int k = 0; k < 4; ++k) {
        m_screen->OnRotateClick();
        rotations.push_back(Transform().Current().rotation);
        // Checked after an odd number of turns, the only time the swap shows.
        if (k == 0) {
            EXPECT_EQ(Ui().spinAspectWidth->value(), 2);
            EXPECT_EQ(Ui().spinAspectHeight->value(), 3);
        }
    }
    EXPECT_EQ(rotations, (std::vector<int>{0, 270, 180, 90, 0}));
    EXPECT_EQ(Ui().spinAspectWidth->value(), 3);
    EXPECT_EQ(Ui().spinAspectHeight->value(), 2);
}

TEST_F(CropScreen, ReverseTwiceIsNoEditAndTheFlipsDifferInDirection)
{
    // No answers are scripted, as no box is expected; the texts are checked to be empty below.
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
    Open(0);
    m_screen->OnReverseClick();
    EXPECT_TRUE(m_screen->IsReversed());
    EXPECT_EQ(Order(), ReversedOrder());
    // The second click cancels the first, so the screen counts as unedited and Back leaves without
    // asking.
    m_screen->OnReverseClick();
    EXPECT_FALSE(m_screen->IsReversed());
    EXPECT_EQ(Order(), NaturalOrder());
    QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
    m_screen->OnClickBack();
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(boxes->Texts().empty());

    Open(0);
    // Mirroring left to right makes the object seem to turn the other way, so the frame order is
    // reversed along with the image.
    m_screen->OnClickHorizontalMirror();
    EXPECT_EQ(Transform().Current().mirror, 1);
    EXPECT_TRUE(m_screen->IsReversed());
    EXPECT_EQ(Order(), ReversedOrder());
    m_screen->OnClickVerticalMirror();
    EXPECT_EQ(Transform().Current().upsideDown, 1);
    EXPECT_TRUE(m_screen->IsReversed()) << "a vertical flip leaves the direction";
    EXPECT_EQ(Order(), ReversedOrder());
}

TEST_F(CropScreen, ImportedSeriesKeepTheLastAspectSettings)
{
    // With the value 2 the screen takes the aspect from the user settings; with 1, set further
    // down, it takes it from the engine.
    m_session->SetCropAspectRatioFlag(2);
    // Values of 2 and 16 are accepted, while 1 with 17 and 0 with 0 both fall back to 3 by 2. The
    // numbers are shown even when the ratio is off, but the boxes are then disabled.
    const struct
    {
        bool use;
        int width;
        int height;
        int shownWidth;
        int shownHeight;
    } table[] = {
        {true, 5, 4, 5, 4},
        {false, 16, 2, 16, 2},
        {true, 1, 17, 3, 2},
        {true, 0, 0, 3, 2},
    };
    UserSettings* settings = UserSettings::Instance();
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        settings->SetValue(QStringLiteral("CropUseAspectRatio"), row.use);
        settings->SetValue(QStringLiteral("CropWidthAspect"), row.width);
        settings->SetValue(QStringLiteral("CropHeightAspect"), row.height);
        Open(0);
        EXPECT_EQ(Ui().chbAspectRatio->isChecked(), row.use);
        EXPECT_EQ(Ui().spinAspectWidth->isEnabled(), row.use);
        EXPECT_EQ(Ui().spinAspectWidth->value(), row.shownWidth);
        EXPECT_EQ(Ui().spinAspectHeight->value(), row.shownHeight);
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
        // The fallback is the opposite of the expected value, so a missing setting cannot pass.
        // The numbers below use 0 for the same reason.
        EXPECT_EQ(settings->GetBool(QStringLiteral("CropUseAspectRatio"), !row.use), row.use);
        // The shown value is stored, not the one read: the row with 1 by 17 leaves 3 by 2 in the
        // settings.
        EXPECT_EQ(settings->GetInt(QStringLiteral("CropWidthAspect"), 0), row.shownWidth);
        EXPECT_EQ(settings->GetInt(QStringLiteral("CropHeightAspect"), 0), row.shownHeight);
    }

    // Another session's stored ratio is the engine's, whatever the settings hold.
    m_session->SetCropAspectRatioFlag(1);
    // The last row left the settings at true and 3 by 2, so an unchecked box shows that the
    // engine's values were used.
    Transform().SetCropAspect(false, 7, 5);
    Open(0);
    EXPECT_FALSE(Ui().chbAspectRatio->isChecked());
    EXPECT_EQ(Ui().spinAspectWidth->value(), Transform().Current().cropAspectWidth);
}

TEST_F(CropScreen, ContinueCommitsAndOpensTheEditorOrReturnsToThePlayer)
{
    for (int previous : {12, 34, 10, 0}) {
        SCOPED_TRACE(previous);
        Open(previous);
        // The Continue of the round before left the session marked as unsaved.
        m_session->SetSessionSaved(true);
        m_screen->OnRotateClick();
        QSignalSpy next(m_screen.get(), &IModeDialog::SignalOpenSession);
        QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
        m_screen->OnContinueClick();
        // From modes 12 and 34 Continue goes back to where the user came from; from the others it
        // opens mode 11.
        const bool toPlayer = previous == 12 || previous == 34;
        ASSERT_EQ(back.count(), toPlayer ? 1 : 0);
        ASSERT_EQ(next.count(), toPlayer ? 0 : 1);
        // The two signals differ in shape: the back signal carries the container first, the open
        // signal carries the mode id first and the container second.
        const QList<QVariant> arguments = toPlayer ? back.takeFirst() : next.takeFirst();
        if (!toPlayer) {
            EXPECT_EQ(arguments.at(0).toInt(), 11);
        }
        const auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(
            arguments.at(toPlayer ? 0 : 1).value<SharedTransmittedContainer>());
        ASSERT_TRUE(container);
        EXPECT_EQ(container->Handler(), m_session);
        // Compared with the current angle instead of a fixed one, so the check does not depend on
        // the angle earlier rounds left.
        EXPECT_EQ(Transform().Saved().rotation, Transform().Current().rotation) << "the turn is committed";
        EXPECT_FALSE(m_session->IsSessionSaved());
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
    }

    // A reversal alone is committed too and marks the session.
    Open(0);
    m_session->SetSessionSaved(true);
    m_screen->OnReverseClick();
    m_screen->OnContinueClick();
    EXPECT_FALSE(m_session->IsSessionSaved());
}

TEST_F(CropScreen, BackAfterAnEditAsksAndFollowsTheAnswer)
{
    // Coming from mode 12 the box offers three ways out, coming from 0 only two, so the same
    // answer position means different things.
    const struct
    {
        int previous;
        BoxAnswer answer;
        const char* question;
        bool leaves;
        bool commits;
    } table[] = {
        {12, BoxAnswer::First, "#SaveChangesQuestion", true, true},   // keep: Continue
        {12, BoxAnswer::Second, "#SaveChangesQuestion", true, false}, // discard and leave
        {12, BoxAnswer::Third, "#SaveChangesQuestion", false, false}, // stay
        {0, BoxAnswer::First, "#AreYouSureQuestion", true, false},    // yes: discard and leave
        {0, BoxAnswer::Second, "#AreYouSureQuestion", false, false},  // no: stay
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.previous << " " << row.question << " " << int(row.answer));
        // A committed row leaves 270 in the saved state of the shared transform. Resetting and
        // then saving brings both the current and the saved state back to zero rotation.
        Transform().ResetState();
        Transform().SaveState();
        Open(row.previous);
        m_screen->OnRotateClick();
        // Two kinds of edit are made, because discarding has to undo the transform and the frame
        // order separately.
        m_screen->OnReverseClick();
        auto boxes = ScriptedBoxes::Install({row.answer});
        QSignalSpy back(m_screen.get(), &IModeSession::SignalOpenPreviousSession);
        m_screen->OnClickBack();
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QLatin1String(row.question))});
        EXPECT_EQ(back.count(), row.leaves ? 1 : 0);
        // Leaving without a commit is the only outcome that undoes the edits. Staying keeps 270 as
        // the current angle with 0 still saved, and committing gives 270 in both.
        const bool discarded = row.leaves && !row.commits;
        EXPECT_EQ(Transform().Current().rotation, discarded ? 0 : 270);
        EXPECT_EQ(Transform().Saved().rotation, row.commits ? 270 : 0);
        // Discarding gives the frame order back as well.
        EXPECT_EQ(Order(), discarded ? NaturalOrder() : ReversedOrder());
        m_screen->OnBeforeClose();
        m_screen->CloseSession();
        // Reversing is a toggle, so it may only run when the order is still reversed; discarded
        // rows are already back in the natural order.
        if (Order() != NaturalOrder())
            VexaImgProc::GetImgProcLib()->Caches().ReverseFrames();
    }
}

TEST_F(CropScreen, TheCloseQuestionAsksOnlyForUnsavedWork)
{
    Open(0);
    // The first call asks nothing, so the first answer belongs to the second call, where it means
    // saving, and the second answer to the third call, where it means closing without saving.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::Second});
    QSignalSpy accept(m_screen.get(), &IModeDialog::SignalAcceptClosing);
    QSignalSpy save(m_screen.get(), &IModeDialog::SignalSaveBeforeExit);
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(accept.count(), 1);
    EXPECT_TRUE(boxes->Texts().empty());

    // The session itself is still marked as saved here; the pending turn alone is enough to bring
    // up the question.
    m_screen->OnRotateClick();
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(Transform().Saved().rotation, 270) << "the turn is saved with the session";
    EXPECT_TRUE(VexaImgProc::GetImgProcLib()->IsFullfilled());

    // Now the other way round: no new edit, only the session's flag.
    m_session->SetSessionSaved(false);
    m_screen->CheckForSavedModelWhenExit();
    EXPECT_EQ(accept.count(), 2);
    EXPECT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts().front(), TranslatorMessage::Tr(QStringLiteral("#OrbSave3DViewBeforeExitQuestion")));
}

TEST_F(CropScreen, OtherContainersLeaveTheSessionAndOtherHandlersEmptyIt)
{
    Open(0);
    // A plain container carries no session, so it is ignored and the current one stays.
    m_screen->SetSession(std::make_shared<ITransmittedContainer>());
    EXPECT_EQ(m_screen->Session(), m_session);
    // The smallest handler that can be put into a session container without being a photo session.
    // The container is accepted but its handler does not fit, so the screen ends up with no
    // session.
    class OtherHandler : public ISessionHandler
    {
    public:
        bool IsSessionSaved() const override { return true; }
        void SetAfterSaveCallback(std::function<void()>) override {}
    };
    m_screen->SetSession(MakeTransmittedSessionContainer(std::make_shared<OtherHandler>()));
    EXPECT_EQ(m_screen->Session(), nullptr);
    // Without a session the buttons still navigate, with an empty container.
    QSignalSpy next(m_screen.get(), &IModeDialog::SignalOpenSession);
    // Opened from 0, so Continue takes the way to the editor and emits the open signal.
    m_screen->OnContinueClick();
    ASSERT_EQ(next.count(), 1);
}

} // namespace
