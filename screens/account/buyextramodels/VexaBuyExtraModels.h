#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/RegErrorProcessing.h"
#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/webview/VexaWebViewWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

// Buys extra cloud models for the signed-in account: the operator picks how
// many, sees the total and presses Buy; the sale's approval page of the
// payment provider opens in an application-modal web window, where the
// payment is completed. The dialog learns nothing of the page's outcome.
class VexaBuyExtraModels : public IVexaDialogWidget, public RegErrorProcessing, public VexaWebViewWindow
{
    Q_OBJECT
public:
    // The plan is never empty: its price stands in when the user has none.
    VexaBuyExtraModels(SharedUserInfo user, SharedPlanData plan, QWidget* parent);
    ~VexaBuyExtraModels() override;

    // Shows the price of one model, then runs the dialog modally.
    int Exec();

    // The user's price of one model when it is 0 or more, else the plan's.
    float UnitPrice() const;
    // Two decimals and "$": 24.5 gives "24.50$".
    static QString PriceText(float amount);

    QSpinBox* SpinBox() const { return m_spinBox; }
    QLabel* TotalPriceLabel() const { return m_totalPrice; }
    QPushButton* BuyButton() const { return m_buy; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void onBuyClick();
    void onModelsCountChaged(int count);

protected:
    // A web window the operator closes is deleted; the next Buy makes a
    // fresh one.
    void OnViewCreated() override;

private:
    SharedUserInfo m_user;
    SharedPlanData m_plan;
    QFrame* m_main = nullptr;
    QSpinBox* m_spinBox = nullptr;
    QLabel* m_totalPrice = nullptr;
    QPushButton* m_buy = nullptr;
    QPushButton* m_cancel = nullptr;
};
