#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class ComboBoxAccess;
class QFrame;
class QPushButton;

// "Change Listing Type": one listing type for several cloud models at once,
// with Update and Cancel. Created on the caller's stack for one Exec.
class VexaUpdateAccessDlg : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaUpdateAccessDlg(QWidget* parent = nullptr);

    void ApplyStyle() override;
    // Presets the box to the type and runs the dialog: true on Update.
    bool Exec(int presetType);
    // The type of the box's current item (0 when it carries none).
    int GetAccess() const;

    ComboBoxAccess* AccessBox() const { return m_access; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void OnCmbAccessClick(int index);

private:
    QFrame* m_main = nullptr;
    QFrame* m_buttonsFrame = nullptr;
    ComboBoxAccess* m_access = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_cancel = nullptr;
};
