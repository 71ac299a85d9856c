#pragma once

#include "screens/exportdialog/optionsdialog/ExportDialogLayout.h"
#include "screens/exportdialog/options/ExportOptions.h"
#include "widgets/dialogs/VexaDialog.h"

#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class QSlider;

// Edits a shared ExportOptions in place: the controls show the options, and
// an accepted dialog writes them back. Controls keep the object names the
// layout entries address.
class VexaExportOptionsDialog : public VexaDialog
{
    Q_OBJECT
public:
    VexaExportOptionsDialog(QWidget* parent, std::shared_ptr<ExportOptions> options);

    // Apply the layout, name the buttons "export" / "rebuild" and "back",
    // run modally; true when accepted.
    bool ExecExport(const ExportDialogLayout& layout);
    bool ExecOptions(const ExportDialogLayout& layout);

    // The object names of the controls of one layout entry.
    static QStringList EntryControls(int entry);

    void ShowEvent(QShowEvent* event) override;
    void FitToScreen() override;

signals:
    void TurntableCutSignal();

private:
    void ApplyLayout(const ExportDialogLayout& layout);
    bool Run(const ExportDialogLayout& layout, const QString& acceptText);
    void ShowOptions();
    void ReadOptions();

    std::shared_ptr<ExportOptions> m_options;
    QLabel* m_title = nullptr;
    QLabel* m_budgetLabel = nullptr;
    QSlider* m_budget = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_back = nullptr;
};
