#include "screens/arfactory/removebg/RemoveBGMainView.h"

#include "widgets/hologram/RemoveBGMainWidget.h"

void RemoveBGMainView::SetBalances(double total, double subscription, double payAsYouGo)
{
    if (RemoveBGMainWidget* page = GetPageWidget()) {
        page->SetTotalBalance(total);
        page->SetSubscriptionBalance(subscription);
        page->SetPayAsYouGoBalance(payAsYouGo);
    }
}

void RemoveBGMainView::SetRequiredCredits(double credits)
{
    if (RemoveBGMainWidget* page = GetPageWidget())
        page->SetSpendCredits(credits);
}

void RemoveBGMainView::SetApiKey(const QString& key)
{
    if (RemoveBGMainWidget* page = GetPageWidget())
        page->SetApiKey(key);
}

QString RemoveBGMainView::GetApiKey() const
{
    const RemoveBGMainWidget* page = GetPageWidget();
    return page ? page->GetApiKey() : QString();
}
