#pragma once

#include "GUI/ui/turntablecut/TurntableCutForm.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "widgets/progress/ProgressPlate.h"

#include <functional>
#include <memory>

class OrbFusion;
class Preset;
class RevidovuzClass;
class ScanSettings;

// The turntable cut screen of view mode 38: trims the bottom of a turntable
// scan's mesh by 0 to 50 mm. The operator drags the slider to raise the
// preview plane, cuts (again and again, each time from the uncut mesh),
// undoes back to the uncut mesh, saves the cut height into the scan's options
// and may keep it as the default of the scans that follow. The scan comes
// through TurntableCutData; the container handed to Open is not read.
// Held by shared pointer (its fusion listener keeps a weak reference).
class VexaTurntableCut : public IModeDialog, public std::enable_shared_from_this<VexaTurntableCut>
{
    Q_OBJECT
public:
    // The highest total cut, in millimetres.
    static constexpr int kMaxShiftMm = 50;

    explicit VexaTurntableCut(ModeDialogInfo listeners);
    ~VexaTurntableCut() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void OnAfterOpen() override;
    // Puts the saved cut back on the fusion (an unsaved cut is dropped) and
    // lets go of the scan.
    void Close() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    bool HoldsSwitch(int targetViewId) override;

    // The mesh result screen's kind of result; the plane is sized for the
    // scans it names. 0 unless given.
    void SetResultKindSource(std::function<int()> source) { m_resultKind = std::move(source); }

    const TurntableCutForm& Form() const { return m_ui; }
    int GetTotalShift() const { return m_totalShift; }
    bool IsSaved() const { return m_saved; }
    bool IsSliderAbsolute() const { return m_sliderAbsolute; }
    bool IsRenderWidgetEmbedded() const { return m_renderWidgetEmbedded; }
    std::shared_ptr<OrbFusion> GetFusion() const { return m_fusion; }

public slots:
    void OnClickCut();
    void OnSliderMoved(int value);
    void OnClickSave();
    void OnClickUndo();
    void OnClickBack();
    void OnClickSaveParams();

protected:
    void changeEvent(QEvent* event) override;

private:
    class OrbFusionListener;

    RevidovuzClass* MainForm() const;
    void ConnectSignals();
    void LoadCutData();
    void RestoreUncutMesh();
    void UpdateSliderRange();
    void UpdateShiftTitle(int millimetres);
    void ShowCutResult();
    void FitCutPlane();
    void AttachFusionListener();
    void DetachFusionListener();
    void EmbedRenderWidget();
    void TakeOutRenderWidget();
    // Recomputes the box of the fusion's current mesh; its height in mm.
    int MeshHeightMm() const;
    int ResultKind() const { return m_resultKind ? m_resultKind() : 0; }

    TurntableCutForm m_ui;
    bool m_renderWidgetEmbedded = false;
    std::unique_ptr<OrbFusionListener> m_listener;
    std::shared_ptr<OrbFusion> m_fusion;
    ScanSettings* m_options = nullptr;
    Preset* m_preset = nullptr;
    int m_totalShift = 0;
    ProgressPlateScopePtr m_plateScope;
    bool m_saved = true;
    bool m_sliderAbsolute = true;
    std::function<int()> m_resultKind;
};
