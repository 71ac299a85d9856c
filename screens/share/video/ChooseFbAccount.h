#pragma once

#include "screens/share/FacebookApi.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QList>

#include <memory>
#include <vector>

class FbAccountWgt;
class QFrame;
class QPushButton;
class QScrollArea;

// Lets the user pick the Facebook timeline and pages a video goes to; the
// first account comes checked. Ok accepts only with at least one checked.
class ChooseFbAccount : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ChooseFbAccount(QWidget* parent = nullptr);
    ~ChooseFbAccount() override;

    void SetAccounts(const QList<FacebookAccount>& accounts);
    // Of the last Ok that accepted.
    QList<FacebookAccount> ChosenAccounts() const { return chosen; }

    void FitToScreen() override;

    const std::vector<std::shared_ptr<FbAccountWgt>>& Rows() const { return rows; }
    QWidget* RowsContainer() const { return m_scrollWgt; }
    QScrollArea* ScrollArea() const { return m_scrollArea; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnClickOk();

private:
    QFrame* BuildForm();

    // Only for the accounts' picture addresses.
    FacebookApi client;
    // Declared after the form's widgets' owner is built; each row is a child
    // of the rows container and goes before it.
    std::vector<std::shared_ptr<FbAccountWgt>> rows;
    QList<FacebookAccount> chosen;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollWgt = nullptr;
    QFrame* m_template = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
