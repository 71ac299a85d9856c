#pragma once

#include "viewmodes/dialogs/ModeSessionPresenter.h"

#include <memory>

class VideoShiftInteractor;
class VideoShiftView;

namespace orbsession {
class Photo3DSessionHandler;
}

// The video shift screen (view mode 14): writes the dragged offset as the
// image transform's shift, keeps it on Continue and asks before Back
// throws a change away or the program closes on an unsaved session.
// GUI thread only.
class VideoShiftPresenter : public ModeSessionPresenter
{
public:
    explicit VideoShiftPresenter(ModeDialogInfo listeners);
    ~VideoShiftPresenter() override;

    void Open(SharedTransmittedContainer data) override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    // Takes a photo or video 3D View session out of a session container;
    // any other container leaves the screen without a session.
    void SetSession(SharedTransmittedContainer data) override;

    void OnContinue() override;
    void OnBack() override;
    // The main window is about to close (its closing already suspended).
    void OnClose() override;
    // The exit question alone, without writing the shift first.
    void AskBeforeExit() override;
    void CreateView(ModeDialogInfo listeners) override;
    void CreateInteractor() override;

    VideoShiftView* GetShiftView() const;
    VideoShiftInteractor* GetShiftInteractor() const;

private:
    // Writes the view's shift to the engine; true when the engine then has
    // unsaved processing changes.
    bool WriteShift();
    void MarkUnsavedIfChanged(bool changed);
    void AcceptAndLeave();
    void DiscardAndLeave();
    void AskSaveAndExit(bool changed);
    SharedTransmittedContainer SessionContainer() const;

    std::shared_ptr<orbsession::Photo3DSessionHandler> m_photoSession;
};
