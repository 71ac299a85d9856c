#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The background-removal page for an operator with an account: what the
// service does, the button that runs it on this 3D View, the balances and
// the stored API key. It only shows values and reports clicks; the key is
// shown as bullets and leaves the page only through GetApiKey.
class RemoveBGMainWidget : public QFrame
{
    Q_OBJECT
public:
    explicit RemoveBGMainWidget(QWidget* parent = nullptr);

    // Amounts in fixed notation with two decimals.
    void SetTotalBalance(double amount);
    void SetSubscriptionBalance(double amount);
    void SetPayAsYouGoBalance(double amount);
    void SetSpendCredits(double credits);
    void SetApiKey(const QString& key);
    QString GetApiKey() const;
    void SetDescription();

    QLabel* TotalLabel() const { return m_lblTotal; }
    QLabel* SubscriptionLabel() const { return m_lblSubscription; }
    QLabel* PayAsYouGoLabel() const { return m_lblPayAsYouGo; }
    QLabel* DescriptionLabel() const { return m_lblDescription; }
    QPushButton* UseServiceButton() const { return m_btnUseService; }
    QPushButton* UpdateButton() const { return m_btnUpdate; }
    QPushButton* ResetButton() const { return m_btnReset; }
    QPushButton* AboutButton() const { return m_btnAbout; }
    QLineEdit* ApiKeyField() const { return m_txtApiKey; }

signals:
    void SignalUseServiceClicked();
    void SignalUpdateApiKeyClicked();
    void SignalResetAccountClicked();
    void SignalAboutRemoveBGClicked();

private:
    void BuildForm();
    void ConnectSignals();
    void ApplyStyle();

    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblDescription = nullptr;
    QPushButton* m_btnUseService = nullptr;
    QLabel* m_lblAccountTitle = nullptr;
    QWidget* m_wgtAccountDetails = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblSubscription = nullptr;
    QLabel* m_lblPayAsYouGo = nullptr;
    QWidget* m_wgtApiKey = nullptr;
    QFrame* m_frameApiKey = nullptr;
    QLabel* m_lblApiKey = nullptr;
    QLineEdit* m_txtApiKey = nullptr;
    QPushButton* m_btnUpdate = nullptr;
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnAbout = nullptr;
};
