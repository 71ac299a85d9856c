#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class BarCodeLineEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The SKU dialog: a line a bar-code scanner can type into, "Save", and
// "Skip" (skip mode) or "Cancel". Save accepts, the other button rejects;
// checking the SKU is the caller's.
class VexaEditSKU : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaEditSKU(QWidget* parent = nullptr, bool skipMode = false);

    void SetSku(const QString& sku);
    QString GetSku() const;
    bool IsSkipMode() const { return m_skipMode; }

    QLineEdit* SkuLine() const;
    QPushButton* SaveButton() const { return m_btnSave; }
    QPushButton* SkipButton() const { return m_btnSkip; }

    // Title, styles and texts; run when the content is set.
    void SetDefaultTitle() override;

public slots:
    void OnClickSave();
    void OnClickSkip();

private:
    QWidget* BuildForm();

    bool m_skipMode = false;
    QFrame* m_frMain = nullptr;
    QFrame* m_frButtons = nullptr;
    QLabel* m_lblTitle = nullptr;
    BarCodeLineEdit* m_txtSKU = nullptr;
    QLabel* m_lblDescription = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnSkip = nullptr;
};
