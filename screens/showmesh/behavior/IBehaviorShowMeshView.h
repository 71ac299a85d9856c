/*
 * Separates what the result screen displays from the work on the mesh data. The mediator owns the
 * view through this interface and passes it screen events, while the view gives back the widgets
 * that dialogs and other parts need.
 */
#pragma once

#include <QObject>
#include <QString>

class IBehaviorShowMesh;
class QWidget;

// The view part of the mesh result screen: shows the mesh and drives the
// tool buttons and the progress. Processing states: 0 idle, 1 busy, 2 busy
// with cancel, 3 cancelling.
class IBehaviorShowMeshView : public QObject
{
    Q_OBJECT
public:
    virtual void SetOwner(IBehaviorShowMesh* owner) = 0;
    // Receives the same screen, form and main form that the mediator's open calls take.
    virtual void Init(QObject* screen, QWidget* form, QWidget* mainForm) = 0;
    virtual void CreateView() = 0;
    virtual void InitView() = 0;
    virtual void UpdateTextureTunePanel() = 0;
    virtual void ApplyLight() = 0;
    virtual void ApplyWireframe() = 0;
    virtual void OnMeasurementsToggled() = 0;
    virtual void ResizeView() = 0;
    virtual void OnClickTexture() = 0;
    virtual void OnClickSurface() = 0;
    virtual void ResetView() = 0;
    virtual void Retranslate() = 0;
    virtual void AfterOpen() = 0;
    virtual void SetControlsEnabled(bool enabled) = 0;
    virtual void CloseSession() = 0;
    virtual void Reshow() = 0;
    virtual void OnHide() = 0;
    virtual void RefreshView() = 0;
    virtual QObject* GetScreen() = 0;
    // The options and export dialogs use this widget as their parent.
    virtual QWidget* GetParentWidget() = 0;
    virtual QWidget* GetForm() = 0;
    virtual void ShowSharePanel() = 0;
    virtual void HideSharePanel() = 0;
    virtual void ApplyMeasurements() = 0;
    virtual void HideMeasurements() = 0;
    virtual void OnMeshCreated() = 0;
    virtual void OnTexturingFinished() = 0;
    virtual void ShowProgress(const QString& title, const QString& text) = 0;
    virtual void ShowProgressMessage(const QString& text) = 0;
    virtual void HideProgress() = 0;
    // Takes the numbers listed above the class, so a run that can be cancelled is 2, and 3 once
    // cancelling has begun.
    virtual void SetProcessingState(int state) = 0;
    virtual bool IsSurfaceOnly() = 0;
};
