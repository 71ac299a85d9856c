#pragma once

#include "formats/exportoptions/ExportOptions.h"
#include "screens/exportdialog/optionsdialog/ExportOptionsControlStates.h"
#include "screens/exportdialog/optionsdialog/VexaExportOptionsForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class QAbstractButton;
class QWidget;

// Reviews an ExportOptions record before a mesh is exported or rebuilt.
// Every click writes into the caller's record at once and nothing is undone
// on reject: a caller that wants the old values back copies them first.
// Created on the caller's stack and run once through one of the two
// operations; the caller's states record decides which controls show.
class VexaExportOptionsDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    VexaExportOptionsDialog(QWidget* parent, std::shared_ptr<ExportOptions> options);
    ~VexaExportOptionsDialog() override;

    // Format and texture size, confirmed with "export"; true when accepted.
    bool ExecForExport(const ExportOptionsControlStates& states);
    // Detail, polycount, pedestal and texturing, confirmed with "rebuild";
    // entry 24 at 0 presents it as remeshing with the "Recommended" mark
    // over the budget it opened with. True when accepted.
    bool ExecForRebuild(const ExportOptionsControlStates& states);

    void ApplyStyle() override;
    void FitToScreen() override;

    const VexaExportOptionsForm& Form() const { return m_ui; }

signals:
    void TurntableCutSignal();

public slots:
    void OnClickStl();
    void OnClickWrl();
    void OnClickObj();
    void OnClickVeryLow();
    void OnClickLow();
    void OnClickMiddle();
    void OnClickHigh();
    void OnClickVeryHigh();
    void OnClickRetex();
    void OnClick2K();
    void OnClick4K();
    void OnClick8K();
    void OnClickTextureQuality();
    void OnClickTextureAligmentOn();
    void OnClickTextureAligmentOff();
    void OnClickPedestalOn();
    void OnClickPedestalOff();
    void OnClickTextureDenoisingOn();
    void OnClickTextureDenoisingOff();
    void OnClickTurntableCut();
    void OnCheckFitInTextureSize();
    // The alignment warning alone; nothing in the program connects to it.
    void ShowTextureAlignmentWarning();
    void OnVertexBudgetValueChanged(int value);
    void OnVertexBudgetSliderReleased();

private:
    void ConnectControls();
    void LoadControls();
    void RepairBudget();
    void ApplyControlStates(const ExportOptionsControlStates& states);
    void PlaceRecommendedMark();
    static QString BudgetText(const QString& number);
    void ShowBudget(int64_t budget);
    // The budget's label keeps room for the widest text it can show, so
    // the number is never cut and the column does not jump as it changes.
    void ReserveBudgetWidth(int64_t budget);
    void ForceFitInTextureSize(int32_t format);

    VexaExportOptionsForm m_ui;
    std::shared_ptr<ExportOptions> m_options;
    // The record as it was at opening; only its mesh detail is read.
    std::unique_ptr<ExportOptions> m_snapshot;
    // The fit choice kept for OBJ while STL or WRL force the fit on.
    bool m_rememberedFit = false;
    bool m_remeshingPresentation = false;
};
