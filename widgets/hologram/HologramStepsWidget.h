#pragma once

#include <QFrame>

class ProcessStepWidget;
class QProgressBar;

// The header of the hologram wizard: "Step 1" "Prepare files" and "Step 2"
// "Create hologram" over a thin progress line. The wizard's screens set
// the step states and the progress through the getters.
class HologramStepsWidget : public QFrame
{
    Q_OBJECT
public:
    explicit HologramStepsWidget(QWidget* parent = nullptr);

    ProcessStepWidget* GetFirstStep() const { return m_wgtStep1; }
    ProcessStepWidget* GetSecondStep() const { return m_wgtStep2; }
    QProgressBar* GetProgressLine() const { return m_progressLine; }

private:
    void BuildForm();
    void ApplyProgressStyle();
    void InitSteps();

    ProcessStepWidget* m_wgtStep1 = nullptr;
    ProcessStepWidget* m_wgtStep2 = nullptr;
    QProgressBar* m_progressLine = nullptr;
};
