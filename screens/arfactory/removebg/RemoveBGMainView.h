#pragma once

#include "screens/arfactory/removebg/RemoveBGViewBase.h"

class RemoveBGMainWidget;

// The service page's operations on its embedded RemoveBGMainWidget.
class RemoveBGMainView : public RemoveBGViewBase
{
    Q_OBJECT
public:
    using RemoveBGViewBase::RemoveBGViewBase;

    void SetBalances(double total, double subscription, double payAsYouGo) override;
    void SetRequiredCredits(double credits) override;
    void SetApiKey(const QString& key) override;
    QString GetApiKey() const override;
    virtual RemoveBGMainWidget* GetPageWidget() const = 0;
};
