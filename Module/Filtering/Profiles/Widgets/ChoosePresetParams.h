#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class ChoosePresetParamsForm;

// Asks which parameter groups of a preset to save or apply: crop and
// rotation, colour filters, paintbrush. The answer is a ProcessingTypes
// word, 0 when the user cancels. Made on the caller's stack, run once.
class ChoosePresetParams : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ChoosePresetParams(QWidget* parent = nullptr);
    ~ChoosePresetParams() override;

    // Tick the boxes from the word, run modally with the confirm button
    // reading "Save" or "Apply"; the ticked groups, 0 when cancelled.
    unsigned RunSave(unsigned groups);
    unsigned RunApply(unsigned groups);

    // A box is ticked when the word has a bit of its group's test mask.
    void SetParams(unsigned groups);
    // The OR of the ticked groups' save masks.
    unsigned Params() const;

    // The base's fit, then at most a third of the primary screen wide.
    void FitToScreen() override;

    const ChoosePresetParamsForm& Form() const { return *m_ui; }

public slots:
    void OnApplyClick();

private:
    unsigned Run(unsigned groups, const QString& buttonText);

    std::unique_ptr<ChoosePresetParamsForm> m_ui;
};
