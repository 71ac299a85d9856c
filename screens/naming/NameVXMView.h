#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class BarCodeLineEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// What the name dialog asks of whoever decides on the typed name.
class INameVXMViewDelegate
{
public:
    // True lets the dialog close as accepted.
    virtual bool OnSave() = 0;
    virtual void OnNameEdited() {}
    virtual ~INameVXMViewDelegate() = default;
};

// The name dialog: one line for the file name (a bar-code scanner may type
// it), "Rename" or "Save" and "Cancel". It holds its delegate weakly, so a
// press after the presenter is gone does nothing.
class NameVXMView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    NameVXMView(std::weak_ptr<INameVXMViewDelegate> delegate, QWidget* parent = nullptr);

    void SetName(const QString& name);
    QString GetName() const;
    // Rename mode: "Rename 3D View" and "Rename"; else "Save as" and "Save".
    void SetMode(bool rename);

    QLineEdit* NameLine() const;
    QPushButton* SaveButton() const { return m_btnSave; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnClickSave();
    void OnClickCancel();

private:
    QWidget* BuildForm();
    // In place of the application title: the form's looks.
    void SetDefaultTitle() override;
    void ApplyStyle() override;

    std::weak_ptr<INameVXMViewDelegate> m_delegate;
    QWidget* m_frMain = nullptr;
    QWidget* m_frButtons = nullptr;
    QLabel* m_lblFileName = nullptr;
    BarCodeLineEdit* m_txtFileName = nullptr;
    QLabel* m_lblDescription = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
