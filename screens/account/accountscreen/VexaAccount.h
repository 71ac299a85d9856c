#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/RegErrorProcessing.h"
#include "widgets/dialogs/IVexaDialogScrollArea.h"

#include <QString>

#include <memory>
#include <vector>

class AccountView;
class PlanDescriptionItem;
class PlanInfoItem;
class QPushButton;

// The modal account screen of the signed-in cloud user: the name with the
// account details editor and the public profile link, the next payment or
// that the subscription ran out, the plans as cards with a monthly/annual
// price switch, the terms, the model balance with Buy extra models, the
// payment history, Close window and Log out. Everything is loaded while it
// is constructed; plans are changed on the web site, which the cards'
// buttons open.
class VexaAccount : public IVexaDialogScrollArea, public RegErrorProcessing
{
    Q_OBJECT
public:
    VexaAccount(SharedUserInfo user, QWidget* parent);
    ~VexaAccount() override;

    // Runs the screen modally (0 at once without a user); afterwards the
    // current user is refreshed while somebody is still signed in, so that
    // purchases made here reach it.
    int Exec();

    // Mode 0 monthly, 1 yearly: the switch, every card's price and button.
    void SetPriceMode(int mode);
    int PriceMode() const { return m_priceMode; }
    // Not offered by any control: a plan change to the free plan after a
    // question, and a switch to a paid plan whose approval page opens in the
    // browser.
    void CancelSubscription(const QString& planId);
    void ActivatePlan(const QString& planId);

    // The web site's public page of the user (the alias percent-encoded).
    QString MakePublicProfileLink() const;

    AccountView* View() const { return m_view.get(); }
    PlanDescriptionItem* CaptionsColumn() const { return m_captions.get(); }
    const std::vector<std::unique_ptr<PlanInfoItem>>& Cards() const { return m_cards; }
    const std::vector<SharedPlanData>& Plans() const { return m_plans; }
    bool IsExpired() const { return m_expired; }
    QPushButton* BuyExtraModelsButton() const;
    QPushButton* PaymentHistoryButton() const;
    QPushButton* CloseButton() const;

    // The dialog base's hooks.
    void SetDefaultTitle() override;
    void ApplyStyle() override;
    void FitToScreen() override;
    virtual void SetContentEnabled(bool enabled);

public slots:
    void OnBuyExtraModels();
    void OnEditAccountClicked();
    void OnLogoutClicked();
    void OnShowHistory();
    void OnSwitchPriceMode();
    void OnShowAllClicked();

private:
    void Init();
    // Yearly prices (1) when the user's plan is a yearly one, else monthly (0).
    int PriceModeOfUser() const;
    void UpdateSubscription();
    void LoadPlans();
    void BuildPlanCards();
    void AddCardOfLevel(int level);
    SharedPlanData FindPlanOfCard(const PlanInfoItem& card) const;
    void UpdateCardPrice(PlanInfoItem& card, int mode);
    void UpdateCardButton(PlanInfoItem& card);
    void AlignPlanRows();
    void ConnectView();

    std::unique_ptr<AccountView> m_view;
    SharedUserInfo m_user;
    std::unique_ptr<PlanDescriptionItem> m_captions;
    std::vector<std::unique_ptr<PlanInfoItem>> m_cards;
    std::vector<SharedPlanData> m_plans;
    int m_priceMode = 0;
    bool m_expired = false;
    bool m_enterpriseUser = false;
    bool m_initialised = false;
    const QString m_enterprise = QStringLiteral("enterprise");
};
