#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QString>

#include <utility>

class QLineEdit;
class QPushButton;

class QFrame;
class QLabel;

// The name of a processing preset: one line, "Ok" and "Cancel".
class PresetNameView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit PresetNameView(QWidget* parent = nullptr);

    void SetName(const QString& name);
    QString GetName() const;
    QLineEdit* NameLine() const { return m_txtPresetName; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    void BuildForm();
    void SetDefaultTitle() override;
    void ApplyStyle() override;

    QFrame* m_frControls = nullptr;
    QFrame* m_frButtons = nullptr;
    QLabel* m_lblPresetName = nullptr;
    QLineEdit* m_txtPresetName = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// The longest preset name.
inline constexpr int kMaxPresetNameLength = 32;

// Asks until a name of 1 to 32 characters is given or the dialog is left
// (then the name is empty); ok when the name is not empty.
std::pair<QString, bool> AskPresetName(const QString& current);
