#pragma once

#include "GUI/ui/editor3dview/Vexa3DViewEditorForm.h"
#include "viewmodes/dialogs/IModeSession.h"

#include <QColor>

#include <memory>
#include <vector>

class QEvent;
class QSlider;
class RevidovuzClass;

namespace orbsession {
class Photo3DSessionHandler;
}
namespace revidovuz {
namespace widgets {
class CurvesWidgetBinder;
class LevelsWidgetBinder;
} // namespace widgets
} // namespace revidovuz

// How the editor arranges its panels for the screen it runs on.
struct EditorScreenLayout
{
    // One of colours, curves, levels and paintbrush at a time.
    bool compact = false;
    // The background row goes under the photo.
    bool backUnderPhoto = false;
};
// From the primary screen: compact on a small or low monitor, the
// background row under the photo on a nearly square or low screen.
EditorScreenLayout DetectEditorScreenLayout();

// The 3D View editor (view mode 11): white balance, white and black points
// and background picked from the photo, the colour sliders, curves, levels
// and a mask paintbrush, all applied at once to the process-wide engine.
// Continue commits and opens the player (or returns to it); Back gives the
// committed state back. GUI thread; histograms arrive from a worker.
class Vexa3DViewEditor : public IModeSession, public std::enable_shared_from_this<Vexa3DViewEditor>
{
    Q_OBJECT
public:
    explicit Vexa3DViewEditor(ModeDialogInfo listeners);
    Vexa3DViewEditor(ModeDialogInfo listeners, EditorScreenLayout layout);
    ~Vexa3DViewEditor() override;

    QWidget* ViewWidget() override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void SetEnabledButtons(bool enabled) override;
    void InitStyleSheet() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    void SetSession(SharedTransmittedContainer data) override;

    const Vexa3DViewEditorForm& Form() const { return m_ui; }
    revidovuz::widgets::CurvesWidgetBinder* CurvesBinder() const { return m_curvesBinder; }
    revidovuz::widgets::LevelsWidgetBinder* LevelsBinder() const { return m_levelsBinder; }
    bool IsUnchanged() const { return m_unchanged; }
    bool IsPickingWhitePoint() const { return m_pickingWhitePoint; }
    bool IsPickingBlackPoint() const { return m_pickingBlackPoint; }
    bool IsPickingBackground() const { return m_pickingBackground; }
    bool IsPainting() const { return m_painting; }
    QColor BrushColor() const { return m_brushColor; }
    float BrushRadius() const { return m_brushRadius; }

signals:
    void SignalFilteringComplete();

public slots:
    void SetWhitePoint();
    void SetBlackPoint();
    void SetBackground();
    void SetPaintMode();
    void ResetWhitePoint();
    void ResetBlackPoint();
    void ResetBackground();
    void BrightnessChanged(int value);
    void ContrastChanged(int value);
    void SaturationChanged(int value);
    void VibranceChanged(int value);
    void SharpnessChanged(int value);
    void WhiteBalanceChanged(int value);
    void TintChanged(int value);
    void OnClickBack();
    void OnClickContinueInEditor();
    void OnFilteringComplete();
    void ResetCurves();
    void ResetLevels();
    void ResetColors();
    void ResetWB();
    void SwitchToCurves();
    void SwitchToLevels();
    void SwitchToPaintbrush();
    void ToggleCurves();
    void ToggleLevels();
    void TogglePaintbrush();
    void ToggleColors();
    void OnCurvesChanged();
    void OnLevelsChanged();
    void OnShowWhitePixelsToggled(bool on);
    void OnShowBlackPixelsToggled(bool on);
    void OnProfileChanged();
    void OnDefaultProfileLoaded();
    void CheckForSavedModelWhenExit() override;
    void OnBrushRadiusChanged(int value);
    void OnClickEraseAll();
    void SelectWhiteBrush();
    void SelectBlackBrush();
    void SelectEraser();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ChooseLayout(const EditorScreenLayout& layout);
    void ConnectControls();
    void AttachRenderWidget();
    void DetachRenderWidget();
    void ResetControls();
    void SyncFromEngine();
    void LeavePickModes();
    void LeaveWhitePointMode();
    void LeaveBlackPointMode();
    void LeaveBackgroundMode();
    void LeavePainting();
    void SetBrushColor(const QColor& color);
    void UpdateSliderLabel(QSlider* slider);
    void ColorSliderChanged(QSlider* slider, int value);
    void SelectMainPanelButton(QWidget* chosen);
    void HideHighlightLayers();
    SharedTransmittedContainer SessionContainer() const;

    Vexa3DViewEditorForm m_ui;
    bool m_renderWidgetAttached = false;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    bool m_pickingWhitePoint = false;
    bool m_pickingBlackPoint = false;
    bool m_painting = false;
    bool m_pickingBackground = false;
    bool m_unchanged = false;
    QColor m_brushColor;
    float m_brushRadius = 0.0f;
    revidovuz::widgets::CurvesWidgetBinder* m_curvesBinder = nullptr;
    revidovuz::widgets::LevelsWidgetBinder* m_levelsBinder = nullptr;
    std::vector<QMetaObject::Connection> m_openConnections;
};
