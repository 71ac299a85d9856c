/*
 * Hands the credits, the key and the links on to the widget that the concrete page returns from
 * GetPageWidget. The widget is asked for anew on every such call; while it is null, the setters do
 * nothing and the key reads as an empty string.
 */
#include "screens/arfactory/removebg/RemoveBGRegView.h"

#include "widgets/hologram/RemoveBGRegistrationWidget.h"

void RemoveBGRegView::SetBalances(double, double, double)
{
}

void RemoveBGRegView::SetRequiredCredits(double credits)
{
    if (RemoveBGRegistrationWidget* page = GetPageWidget())
        page->SetCredits(credits);
}

void RemoveBGRegView::SetApiKey(const QString& key)
{
    if (RemoveBGRegistrationWidget* page = GetPageWidget())
        page->SetApiKey(key);
}

QString RemoveBGRegView::GetApiKey() const
{
    const RemoveBGRegistrationWidget* page = GetPageWidget();
    return page ? page->GetApiKey() : QString();
}

void RemoveBGRegView::SetCreateAccountLink(const QString& link)
{
    if (RemoveBGRegistrationWidget* page = GetPageWidget())
        page->SetCreateAccountLink(link);
}

void RemoveBGRegView::SetDashboardLink(const QString& link)
{
    if (RemoveBGRegistrationWidget* page = GetPageWidget())
        page->SetDashboardLink(link);
}
