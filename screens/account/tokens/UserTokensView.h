#pragma once

#include "screens/account/tokens/IUserTokensView.h"

#include <QWidget>

class QPushButton;
namespace vexawidgets {
class ComboBox;
}

// The client token chooser embedded by the uploading screens: a list with
// "#AddNewTokenItem", "#CurrentTokenItem" and the stored names, and the Edit
// and Delete buttons. The interface operations only emit signals, so the
// presenter may call them from any thread; the slots fill the widgets on
// the view's thread without calling the presenter back.
class UserTokensView : public QWidget, public IUserTokensView
{
    Q_OBJECT
public:
    explicit UserTokensView(QWidget* parent = nullptr);
    ~UserTokensView() override;

    void SetDelegate(const std::weak_ptr<IUserTokensViewDelegate>& delegate) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void InitTokens(const QStringList& names) override;
    void ClearTokens() override;
    void AddToken(const QString& name) override;
    void RemoveToken(const QString& name) override;
    void AddTokens(const QStringList& names) override;
    void MessageBox(const QString& text) override;
    QString CurrentTokenName() const override;
    void SetCurrentTokenName(const QString& name) override;
    bool ShowAddTokenDialog(QString& name, QString& token) override;
    bool ShowEditTokenDialog(QString& name, QString& token) override;
    bool AskQuestion(const QString& text) override;

    vexawidgets::ComboBox* Combo() const { return m_cmbAccount; }
    QPushButton* EditButton() const { return m_btnEditToken; }
    QPushButton* DeleteButton() const { return m_btnDeleteToken; }

signals:
    void SignalInitTokens(const QStringList& names);
    void SignalClearTokens();
    void SignalAddToken(const QString& name);
    void SignalRemoveToken(const QString& name);
    void SignalAddTokens(const QStringList& names);
    void SignalSetCurrentTokenName(const QString& name);
    void SignalMessageBox(const QString& text);
    void SignalSetEnabled(bool enabled);

public slots:
    void OnEditClicked();
    void OnDeleteClicked();
    void OnAddNewTokenClicked();
    void OnCurrentIndexChanged(int index);
    void OnComboTokensActivated();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void InitTokensImpl(const QStringList& names);
    void ClearTokensImpl();
    void AddTokenImpl(const QString& name);
    void RemoveTokenImpl(const QString& name);
    void AddTokensImpl(const QStringList& names);
    void SetCurrentTokenNameImpl(const QString& name);
    void MessageBoxImpl(const QString& text);
    void SetEnabledImpl(bool enabled);

private:
    void Retranslate();
    void UpdateButtons();
    std::shared_ptr<IUserTokensViewDelegate> Delegate() const { return m_delegate.lock(); }

    std::weak_ptr<IUserTokensViewDelegate> m_delegate;
    vexawidgets::ComboBox* m_cmbAccount = nullptr;
    QPushButton* m_btnEditToken = nullptr;
    QPushButton* m_btnDeleteToken = nullptr;
};
