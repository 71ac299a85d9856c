#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The background-removal page for an operator without an account yet: how
// to get an API key in three linked steps, the credits this 3D View needs,
// and the key field with Submit. The key is shown as bullets and leaves the
// page only through GetApiKey.
class RemoveBGRegistrationWidget : public QFrame
{
    Q_OBJECT
public:
    explicit RemoveBGRegistrationWidget(QWidget* parent = nullptr);

    // The URLs of the service's sign-up page and dashboard, written into the
    // first two steps as links.
    void SetCreateAccountLink(const QString& link);
    void SetDashboardLink(const QString& link);
    void SetCredits(double credits);
    void SetApiKey(const QString& key);
    QString GetApiKey() const;

    QLabel* StepLabel(int step) const;
    QLabel* CreditsLabel() const { return m_lblCredits; }
    QPushButton* CreateAccountButton() const { return m_btnCreateAccount; }
    QPushButton* SubmitButton() const { return m_btnSubmit; }
    QLineEdit* ApiKeyField() const { return m_txtAPIKey; }

signals:
    void CreateAccountClicked();
    void APIKeySubmitClicked();

public slots:
    void OnCreateAccountClicked();
    void OnAPIKeySubmitClicked();

private:
    void BuildForm();
    void Init();
    void UpdateCreateAccountText();
    void UpdateDashboardText();

    QLabel* m_lblHowTo = nullptr;
    QLabel* m_lblStep1 = nullptr;
    QLabel* m_lblStep2 = nullptr;
    QLabel* m_lblStep3 = nullptr;
    QPushButton* m_btnCreateAccount = nullptr;
    QLabel* m_lblCredits = nullptr;
    QLineEdit* m_txtAPIKey = nullptr;
    QPushButton* m_btnSubmit = nullptr;
    QString m_createAccountLink;
    QString m_dashboardLink;
};
