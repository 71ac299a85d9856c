/*
 * Decides what becomes of a dragged shift when the operator continues, goes back or closes the
 * program. Each of these first writes the view's offset into the engine through the interactor,
 * then uses the engine's answer about unsaved processing changes to mark the session or to choose
 * a question. Both ways of leaving pass the current session on in a session container.
 */
#include "screens/videoshift/VideoShiftPresenter.h"

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "screens/videoshift/VideoShiftDelegate.h"
#include "screens/videoshift/VideoShiftInteractor.h"
#include "screens/videoshift/VideoShiftView.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

VideoShiftPresenter::VideoShiftPresenter(ModeDialogInfo listeners)
{
    // Virtual calls made during construction reach this class's own versions, even if a further
    // class derives from it.
    CreateView(std::move(listeners));
    CreateInteractor();
}

VideoShiftPresenter::~VideoShiftPresenter() = default;

void VideoShiftPresenter::CreateView(ModeDialogInfo listeners)
{
    // The delegate has to exist before the view is given it below; the delegate in turn points
    // back to this presenter.
    SetDelegate(std::make_shared<VideoShiftDelegate>(this));
    auto view = std::make_unique<VideoShiftView>(std::move(listeners));
    view->SetDelegate(GetDelegate());
    SetView(std::move(view));
}

void VideoShiftPresenter::CreateInteractor()
{
    SetInteractor(std::make_unique<VideoShiftInteractor>());
}

VideoShiftView* VideoShiftPresenter::GetShiftView() const
{
    // The cast relies on CreateView installing a VideoShiftView; a replacement view of another
    // type would break it.
    return static_cast<VideoShiftView*>(GetView());
}

VideoShiftInteractor* VideoShiftPresenter::GetShiftInteractor() const
{
    return static_cast<VideoShiftInteractor*>(GetInteractor());
}

void VideoShiftPresenter::SetSession(SharedTransmittedContainer data)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data);
    // Either cast may fail, for a null or foreign container or for another kind of handler. The
    // session then becomes null, which also drops the one held before.
    m_photoSession =
        container ? std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(container->Handler()) : nullptr;
    SetCurrentSession(m_photoSession);
}

void VideoShiftPresenter::Open(SharedTransmittedContainer data)
{
    // The session is taken from a copy of the pointer first, because the move on the next line
    // leaves data empty.
    SetSession(data);
    ModeDialogPresenter::Open(std::move(data));
}

void VideoShiftPresenter::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    SetSession(data);
    ModeDialogPresenter::Open(std::move(data));
}

void VideoShiftPresenter::CloseSession()
{
    m_photoSession.reset();
    SetCurrentSession(nullptr);
    ModeDialogPresenter::Close();
}

SharedTransmittedContainer VideoShiftPresenter::SessionContainer() const
{
    return MakeTransmittedSessionContainer(m_photoSession);
}

bool VideoShiftPresenter::WriteShift()
{
    VideoShiftInteractor* interactor = GetShiftInteractor();
    if (!interactor)
        return false;
    // Without a view the offset is (0, 0), and that zero shift is written like any other.
    const QPoint shift = GetShiftView() ? GetShiftView()->Shift() : QPoint();
    interactor->SetShift(shift.x(), shift.y());
    // Asked after the write, so the answer takes the latest drag into account.
    return HasProcessingChanges();
}

void VideoShiftPresenter::MarkUnsavedIfChanged(bool changed)
{
    // The flag is only ever lowered here: without a change, a session that was already unsaved
    // stays unsaved.
    if (changed && m_photoSession)
        m_photoSession->SetSessionSaved(false);
}

void VideoShiftPresenter::AcceptAndLeave()
{
    if (VideoShiftInteractor* interactor = GetShiftInteractor())
        interactor->AcceptAndLeave(SessionContainer());
}

void VideoShiftPresenter::DiscardAndLeave()
{
    if (VideoShiftInteractor* interactor = GetShiftInteractor())
        interactor->DiscardAndLeave(SessionContainer());
}

void VideoShiftPresenter::OnContinue()
{
    // The change must be read and the session marked before AcceptAndLeave, which saves the
    // transform's state and leaves the screen.
    MarkUnsavedIfChanged(WriteShift());
    AcceptAndLeave();
}

void VideoShiftPresenter::OnBack()
{
    if (!WriteShift()) {
        DiscardAndLeave();
        return;
    }
    // Coming from a 3D View player, the operator can keep, discard or stay: Yes accepts, No
    // discards, and any other answer leaves the screen open. From elsewhere there is only a
    // confirmation of discarding, and declining it stays here.
    if (IsShowViewModeId(GetPreviousViewModeId())) {
        VexaMessageBoxYesNoCancel box(QStringLiteral("#SaveChangesQuestion"));
        const int answer = ExecMessageBoxButton(&box);
        if (answer == MessageBoxYes) {
            MarkUnsavedIfChanged(WriteShift());
            AcceptAndLeave();
        } else if (answer == MessageBoxNo) {
            DiscardAndLeave();
        }
        return;
    }
    VexaMessageBoxYesNo box(QStringLiteral("#AreYouSureQuestion"));
    if (ExecMessageBoxAccepted(&box))
        DiscardAndLeave();
}

void VideoShiftPresenter::AskSaveAndExit(bool changed)
{
    // An unsaved session raises the question even when the shift did not change, since earlier
    // work may still be waiting to be saved.
    if (changed || (m_photoSession && !m_photoSession->IsSessionSaved())) {
        VexaMessageBoxYesNo box(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"));
        if (ExecMessageBoxAccepted(&box)) {
            if (VideoShiftInteractor* interactor = GetShiftInteractor())
                interactor->MarkPhotoSetComplete();
            if (HasSaveBeforeExit()) {
                // Once the save has been started, closing is not accepted from here. Declining the
                // question, or having nothing to ask, goes straight to RunAcceptClosing.
                RunSaveBeforeExit();
                return;
            }
        }
    }
    RunAcceptClosing();
}

void VideoShiftPresenter::OnClose()
{
    AskSaveAndExit(WriteShift());
}

void VideoShiftPresenter::AskBeforeExit()
{
    // Without an interactor this counts as unchanged, but the session's own saved flag can still
    // raise the question.
    AskSaveAndExit(GetShiftInteractor() && HasProcessingChanges());
}
