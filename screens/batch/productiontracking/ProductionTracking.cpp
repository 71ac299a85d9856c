/*
 * Edits the tracking settings through a form: ShowSettings copies the stored values into the
 * widgets, and OnSaveClicked copies them back and stores them. The validator's units follow the
 * chosen methods, so a change in either combo rebuilds them. The check box switches the event
 * fields on and off and decides whether saving validates at all. Until a save, edits live in the
 * widgets alone, which is why cancelling has nothing to undo.
 */
#include "screens/batch/productiontracking/ProductionTracking.h"

#include "widgets/controls/ComboBox.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kGetMethod = 0;

} // namespace

ProductionTracking::ProductionTracking(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    m_ui.setupUi(this);
    SetPreferredSize(QSize(827, 482));
    SetContent(m_ui.frMain);
    // Row i is method code i.
    const QStringList methods = {QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("PUT"),
                                 QStringLiteral("PATCH")};
    m_ui.cmbMethodStart->addItems(methods);
    m_ui.cmbMethodSave->addItems(methods);
    // The order matters here. The combos need their rows before an index can be set, and the
    // signals are connected only afterwards, so that filling the form does not start a validation.
    // AddUnits and SetEventsEnabled come last because they read the values just shown.
    ShowSettings();

    connect(m_ui.btnSave, &QPushButton::clicked, this, &ProductionTracking::OnSaveClicked);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &ProductionTracking::OnCancelClicked);
    connect(m_ui.checkActivateEvent, &QCheckBox::stateChanged, this, &ProductionTracking::OnCheckBoxEvent);
    connect(m_ui.cmbMethodStart, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProductionTracking::OnComboIndexChanged);
    connect(m_ui.cmbMethodSave, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ProductionTracking::OnComboIndexChanged);

    AddUnits();
    SetEventsEnabled(m_ui.checkActivateEvent->isChecked());
}

void ProductionTracking::ShowSettings()
{
    m_settings.Load();
    m_ui.checkActivateEvent->setChecked(m_settings.TrackingOn());
    m_ui.cmbMethodStart->setCurrentIndex(m_settings.StartMethod());
    m_ui.cmbMethodSave->setCurrentIndex(m_settings.SaveMethod());
    m_ui.txtURLStart->setText(m_settings.StartUrl());
    m_ui.txtURLSave->setText(m_settings.SaveUrl());
    m_ui.textJSONStart->setPlainText(m_settings.StartJson());
    m_ui.textJSONSave->setPlainText(m_settings.SaveJson());
}

// The URLs are checked for every method, a JSON body only where the method is not GET. With start
// on POST (1) and save on GET (0), three units are added: both URLs and the start JSON.
void ProductionTracking::AddUnits()
{
    m_validator.AddUnit(m_ui.txtURLStart, fieldvalidation::Url, true);
    m_validator.AddUnit(m_ui.txtURLSave, fieldvalidation::Url, true);
    if (m_ui.cmbMethodStart->currentIndex() != kGetMethod)
        m_validator.AddUnit(m_ui.textJSONStart, fieldvalidation::Json, true);
    if (m_ui.cmbMethodSave->currentIndex() != kGetMethod)
        m_validator.AddUnit(m_ui.textJSONSave, fieldvalidation::Json, true);
}

// Marks left by an earlier validation are removed on disabling, since fields that are switched off
// are not checked on saving either.
void ProductionTracking::SetEventsEnabled(bool enabled)
{
    m_ui.frEvents->setEnabled(enabled);
    if (!enabled)
        m_validator.ResetMarks();
}

void ProductionTracking::ApplyStyle()
{
    ApplyWhitePanelStyle(m_ui.frMain);
    ApplyLightPanelStyle(m_ui.frButtons);
    ApplyButtonStyle(m_ui.btnCancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_ui.frMain);
    ApplyComboBoxStyle(m_ui.cmbMethodStart, true);
    ApplyComboBoxStyle(m_ui.cmbMethodSave, true);
}

void ProductionTracking::OnCancelClicked()
{
    reject();
}

void ProductionTracking::OnSaveClicked()
{
    // Validation runs only with the box ticked; when it fails, the dialog stays open and nothing
    // is stored. With the box clear, unfinished URLs and JSON are stored as they stand and shown
    // again next time.
    if (m_ui.checkActivateEvent->isChecked() && !m_validator.Validate(false))
        return;
    m_settings.SetTrackingOn(m_ui.checkActivateEvent->isChecked());
    m_settings.SetStartMethod(m_ui.cmbMethodStart->currentIndex());
    m_settings.SetSaveMethod(m_ui.cmbMethodSave->currentIndex());
    m_settings.SetStartUrl(m_ui.txtURLStart->text());
    m_settings.SetSaveUrl(m_ui.txtURLSave->text());
    m_settings.SetStartJson(m_ui.textJSONStart->toPlainText());
    m_settings.SetSaveJson(m_ui.textJSONSave->toPlainText());
    m_settings.Save();
    accept();
}

void ProductionTracking::OnCheckBoxEvent(int state)
{
    SetEventsEnabled(state == Qt::Checked);
}

// Both combos share this slot, so the index passed in is ignored and AddUnits reads the two
// current rows itself.
void ProductionTracking::OnComboIndexChanged(int)
{
    // Always rebuilt from scratch, so that the units stand once each
    // whichever methods the combos pass through.
    m_validator.Clear();
    AddUnits();
    m_validator.Validate(true);
}
