/*
 * Narrows the general page interface to pages built around a registration widget. A subclass
 * supplies that widget through GetPageWidget and must still implement OnWindowClosed, so the class
 * cannot be instantiated by itself.
 */
#pragma once

#include "screens/arfactory/removebg/RemoveBGViewBase.h"

class RemoveBGRegistrationWidget;

// The registration page's operations on its embedded
// RemoveBGRegistrationWidget. It shows no balances.
class RemoveBGRegView : public RemoveBGViewBase
{
    Q_OBJECT
public:
    using RemoveBGViewBase::RemoveBGViewBase;

    void SetBalances(double total, double subscription, double payAsYouGo) override;
    void SetRequiredCredits(double credits) override;
    void SetApiKey(const QString& key) override;
    QString GetApiKey() const override;
    virtual RemoveBGRegistrationWidget* GetPageWidget() const = 0;

    void SetCreateAccountLink(const QString& link);
    void SetDashboardLink(const QString& link);
};
