#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "screens/account/accountscreen/AccountForm.h"

#include <QDateTime>
#include <QObject>

#include <vector>

class PlanDescriptionItem;
class PlanInfoItem;
class ToggleButton;

// The widgets of the account screen and what they show: the screen hands
// in the data and listens to the signals; the view knows no service.
class AccountView : public QObject
{
    Q_OBJECT
public:
    // Lays the form out on the widget.
    explicit AccountView(QWidget* host);
    ~AccountView() override;

    // Balance and Buy show only when both flags are false; the history,
    // the plan description, the period switch and the terms only for a
    // user who is not an enterprise user.
    virtual void SetContext(bool openedFrom3DView, bool enterpriseUser);
    virtual void SetEnterpriseButton(PlanInfoItem* card);
    virtual void SetActivateButton(PlanInfoItem* card);
    virtual void SetBuyButton(PlanInfoItem* card);
    // Called with every new card and captions column before it is laid out.
    virtual void OnItemCreated(QWidget* item);
    // Row 3 of the plan's card.
    virtual void SetViewsText(const PlanData& plan, PlanInfoItem* card);

    void ApplyStyle();
    void SetUserName(const QString& text);
    // The address goes in as a web link's href and as escaped text.
    void SetProfileLink(const QString& address);
    void SetModelCount(int count);
    void SetNextPaymentDate(const QDateTime& time);
    void ShowSubscriptionExpired();
    void ShowNextPayment();
    void HideNextPayment();
    void SetPriceMode(int mode);
    void AllowHorizontalScroll();
    // Owned by the caller; laid out after what is there.
    PlanDescriptionItem* CreateCaptionsColumn();
    PlanInfoItem* CreatePlanCard(const SharedPlanData& plan);
    void SetCurrentButton(PlanInfoItem* card);

    // The feature rows a plan includes (4..11, possibly repeated).
    static std::vector<int> PlanFeatureRows(const PlanData& plan);
    // 25000 as "25,000" whatever the locale.
    static QString GroupedNumber(int number);

    const AccountForm& Form() const { return m_form; }
    QFrame* MainFrame() const { return m_form.frMain; }
    ToggleButton* PriceSwitch() const { return m_switch; }

signals:
    void Close();
    void BuyExtraModels();
    void ShowHistory();
    void Logout();
    void EditAccount();
    void SwitchPriceMode();
    void ShowAllClicked();
    void ActivateFreePlan();
    void ActivatePremiumPlan();
    void ActivateBusinessPlan();
    void ActivateEnterprisePlan();

private:
    AccountForm m_form;
    ToggleButton* m_switch = nullptr;
};
