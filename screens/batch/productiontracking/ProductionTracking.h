#pragma once

#include "GUI/ui/productiontracking/ProductionTrackingForm.h"
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"
#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/validation/Validator.h"

// The modal "Events for shooting" dialog: production tracking on or off and
// the start and save requests (method, URL, JSON body template). Shows the
// stored values; Save stores them, after checking, while tracking is on,
// that both URLs and the JSON of every method but GET are given; Cancel
// stores nothing. Made for one exec.
class ProductionTracking : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ProductionTracking(QWidget* parent);

    const ProductionTrackingForm& Form() const { return m_ui; }
    const fieldvalidation::Validator& FieldValidator() const { return m_validator; }
    void ApplyStyle() override;

public slots:
    void OnCancelClicked();
    void OnSaveClicked();
    void OnCheckBoxEvent(int state);
    void OnComboIndexChanged(int index);

private:
    void ShowSettings();
    void AddUnits();
    void SetEventsEnabled(bool enabled);

    ProductionTrackingForm m_ui;
    ProductionTrackingSettings m_settings;
    fieldvalidation::Validator m_validator;
};
