#pragma once

#include "screens/showmesh/behavior/IBehaviorShowMeshView.h"
#include "screens/showmesh/sharepanel/ShareRowWidgets.h"
#include "screens/showmesh/sharepanel/VexaShare.h"
#include "widgets/progress/ProgressPlate.h"

#include <QPointer>

#include <memory>

class IBehaviorShowMeshDataProcessing;
class IVexaView;
class QAbstractButton;
class QGridLayout;
class TexturedMesh;

// The base of every view part of the mesh result screen: it owns the mesh
// view and the share row and drives the main window's mesh tool bar, found
// by object name under the main-window widget ("btnSurfaceSM",
// "btnTextureSM", "btnWireframeSM", "btnLightSM", "btnMeasurementsSM",
// "btnRestoreSM", "btnBackSM", "btnOptions", "barFiles", "barShowMesh",
// "barMeshProcessing", "leftScroll"), and the screen's form ("outputFrame",
// "mainLayout", "frameBanner", "frame_TextureTune", "frame_main" and the
// share row). Surface display forces the light on and locks its button;
// the user's light choice comes back with texture display. Every question
// about the result goes to the owner's data-processing part. A kind of
// result derives from it, creating its view and choosing its display.
// GUI thread.
class BehaviorShowMeshViewImpl : public IBehaviorShowMeshView
{
    Q_OBJECT
public:
    using Share = VexaShare<ShareRowWidgets>;

    BehaviorShowMeshViewImpl();
    ~BehaviorShowMeshViewImpl() override;

    void SetOwner(IBehaviorShowMesh* owner) override;
    void Init(QObject* screen, QWidget* form, QWidget* mainForm) override;
    void CreateView() override;
    void InitView() override;
    void AfterOpen() override;
    void ShowSharePanel() override;
    void HideSharePanel() override;
    void UpdateTextureTunePanel() override;
    void ApplyLight() override;
    void ApplyWireframe() override;
    void ApplyMeasurements() override;
    void OnMeasurementsToggled() override;
    void ResizeView() override;
    void OnClickTexture() override;
    void OnClickSurface() override;
    void ResetView() override;
    QObject* GetScreen() override;
    QWidget* GetParentWidget() override;
    void SetControlsEnabled(bool enabled) override;
    void CloseSession() override;
    void Reshow() override;
    void HideMeasurements() override;
    QWidget* GetForm() override;
    void OnMeshCreated() override;
    void OnTexturingFinished() override;
    bool IsSurfaceOnly() override;
    void ShowProgress(const QString& title, const QString& text) override;
    void ShowProgressMessage(const QString& text) override;
    void HideProgress() override;
    void OnHide() override;
    void RefreshView() override;
    void SetProcessingState(int state) override;
    void Retranslate() override;

    IVexaView* GetView() const { return m_view.get(); }
    Share* GetShare() const { return m_share.get(); }
    int GetProcessingState() const { return m_processingState; }

protected:
    // The view of this kind of result; rotation in degrees.
    virtual std::unique_ptr<IVexaView> CreateMeshView(float rotationDegrees) = 0;
    virtual void BindToolButtons();
    // A two-page row for scanned results.
    virtual void CreateShare();
    virtual void SetInitialDisplay();
    virtual void SelectDefaultDisplay() = 0;
    virtual void UpdateOptionsButton();
    virtual void ApplyProcessingState();

    // Checks the texture or surface button and emits its click, so that the
    // screen runs that display.
    void ChooseTextureDisplay();
    void ChooseSurfaceDisplay();

    // A widget or button of the main window's form by object name; null
    // without a main-window form or such a child.
    QWidget* MainWidget(const char* name) const;
    QAbstractButton* MainButton(const char* name) const;
    // A widget of the screen's form by object name.
    QWidget* FormWidget(const char* name) const;
    QGridLayout* FormLayout(const char* name) const;
    bool IsChecked(const char* button) const;

    IBehaviorShowMeshDataProcessing* Processing() const;
    IBehaviorShowMesh* Owner() const { return m_owner; }
    QWidget* MainForm() const { return m_mainForm; }
    ShareRowWidgets& ShareRow() { return m_shareRow; }
    void SetShare(std::unique_ptr<Share> share) { m_share = std::move(share); }
    bool GetSavedLight() const { return m_savedLight; }
    void SetSavedLight(bool light) { m_savedLight = light; }

private:
    void UpdateView(bool rotate);
    const TexturedMesh* TexturedResult() const;

    IBehaviorShowMesh* m_owner = nullptr;
    QPointer<QWidget> m_form;
    std::unique_ptr<IVexaView> m_view;
    QPointer<QObject> m_screen;
    ShareRowWidgets m_shareRow;
    std::unique_ptr<Share> m_share;
    QPointer<QWidget> m_mainForm;
    bool m_savedLight = false;
    ProgressPlateScopePtr m_progressPlate;
    QPointer<QAbstractButton> m_textureButton;
    QPointer<QAbstractButton> m_surfaceButton;
    int m_processingState = 0;
};
