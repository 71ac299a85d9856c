#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// Asks for the file format of an exported mesh: OBJ, STL or WRL, with the
// codes of ExportOptions (0 STL, 1 WRL, 2 OBJ). The caller runs it modally
// and reads GetFormat when it was accepted; OBJ until another is clicked.
class VexaExportFormat : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaExportFormat(QWidget* parent);

    int32_t GetFormat() const { return m_format; }

    // Styles the form instead of titling it, so the form's own title stays.
    void SetDefaultTitle() override;

    QToolButton* ObjButton() const { return m_tBtnOBJ; }
    QToolButton* StlButton() const { return m_tBtnSTL; }
    QToolButton* WrlButton() const { return m_tBtnWRL; }
    QPushButton* ExportButton() const { return m_btnExport; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    // From a format button: it alone is marked and its format chosen.
    void FormatClicked();

private:
    QFrame* BuildForm();
    void ResetFormatButtons();
    void Select(QToolButton* button);

    int32_t m_format = 2;
    QFrame* m_frMain = nullptr;
    QFrame* m_frButtons = nullptr;
    QFrame* m_frame = nullptr;
    QLabel* m_lblTiltle = nullptr;
    QToolButton* m_tBtnOBJ = nullptr;
    QToolButton* m_tBtnSTL = nullptr;
    QToolButton* m_tBtnWRL = nullptr;
    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
