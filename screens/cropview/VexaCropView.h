#pragma once

#include "GUI/ui/cropview/VexaCropViewForm.h"
#include "viewmodes/dialogs/IModeSession.h"

#include <memory>
#include <vector>

class QEvent;

namespace orbsession {
class Photo3DSessionHandler;
}

// The 3D View crop screen (view mode 13): the crop rectangle of all photos,
// its optional aspect ratio, quarter turns, mirrors and the playing
// direction, all edited in the process-wide image-processing engine.
// Continue commits the engine's edits and opens the editor (or returns to
// the player it came from); Back gives the committed state back. Coming
// from a recording or a video it first compares the chosen turning direction
// with the detected one, once per handed session. GUI thread only.
class VexaCropView : public IModeSession, public std::enable_shared_from_this<VexaCropView>
{
    Q_OBJECT
public:
    explicit VexaCropView(ModeDialogInfo listeners);
    ~VexaCropView() override;

    QWidget* ViewWidget() override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    // A session container replaces the session (by an empty one when it
    // carries another kind of handler); other containers change nothing.
    void SetSession(SharedTransmittedContainer data) override;

    const VexaCropViewForm& Form() const { return m_ui; }
    bool IsReversed() const { return m_reversed; }
    bool IsDirectionCheckPending() const { return m_directionCheckPending; }
    bool IsRenderWidgetAttached() const { return m_renderWidgetAttached; }

public slots:
    void OnClickBack();
    void OnContinueClick();
    void OnRotateClick();
    void OnReverseClick();
    void OnClickHorizontalMirror();
    void OnClickVerticalMirror();
    void CheckForSavedModelWhenExit() override;
    void OnDefaultProfileLoaded();
    void OnProfileChanged();
    void ApplyAspectRatio();

protected:
    void changeEvent(QEvent* event) override;

private:
    void InitForm();
    void ConnectMainWindowButtons();
    void AttachRenderWidget();
    void DetachRenderWidget();
    void CheckRotationDirection();
    void LoadAspectRatio();
    void SaveAspectRatio();
    void OnAspectValueChanged();
    void UpdateOptionsMargins();
    void SetSpinBoxesGreyed(bool greyed);
    void SetCurrentProfileOfEdit();
    int CropAspectSource() const;
    void SetArrowCursor();
    SharedTransmittedContainer SessionContainer() const;

    VexaCropViewForm m_ui;
    bool m_renderWidgetAttached = false;
    bool m_directionCheckPending = true;
    bool m_reversed = false;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    // The session the direction check last ran for: the switch rules close
    // this screen on the way to the editor, and Back hands the same session
    // in again, which must not be asked about twice.
    std::weak_ptr<ISessionHandler> m_checkedSession;
    std::vector<QMetaObject::Connection> m_openConnections;
};
