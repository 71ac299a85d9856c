#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog that asks for a client token's account name and
// the token, for adding and for editing. The token is never shown.
class AddClientToken : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit AddClientToken(QWidget* parent = nullptr);

    // "Add Account"; true when accepted.
    bool ExecAdd();
    // "Edit Account" with the name fixed ("Undefined token" when empty).
    bool ExecEdit(const QString& name, const QString& token);
    QString TokenName() const;
    // Without leading and trailing blanks.
    QString Token() const;

    QLineEdit* NameEdit() const { return m_txtTokenName; }
    QLineEdit* TokenEdit() const { return m_txtToken; }
    QPushButton* OkButton() const { return m_btnOk; }

    void SetDefaultTitle() override;

signals:
    void SignalSetTokenName(const QString& name);
    void SignalSetToken(const QString& token);

public slots:
    void OnClickOk();

private slots:
    void SetTokenNameImpl(const QString& name);
    void SetTokenImpl(const QString& token);

private:
    QWidget* BuildForm();

    QFrame* m_frMain = nullptr;
    QFrame* m_frUp = nullptr;
    QFrame* m_frBtns = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblDescription = nullptr;
    QLabel* m_lblTokenName = nullptr;
    QLabel* m_lblToken = nullptr;
    QLineEdit* m_txtTokenName = nullptr;
    QLineEdit* m_txtToken = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
