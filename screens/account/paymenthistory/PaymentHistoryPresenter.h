#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/paymenthistory/IPaymentHistoryViewDelegate.h"

#include <memory>

class PaymentHistoryInteractor;
class PaymentHistoryPresenter;
class PaymentHistoryView;
class QWidget;

// The view's way back to the presenter, which it does not own.
class PaymentHistoryViewDelegate : public IPaymentHistoryViewDelegate
{
public:
    explicit PaymentHistoryViewDelegate(PaymentHistoryPresenter* presenter);
    void OnInvoiceClicked() override;

private:
    PaymentHistoryPresenter* m_presenter;
};

// One showing of the user's payment history: loads the payments, shows
// them and saves the invoices of the ticked ones.
class PaymentHistoryPresenter
{
public:
    PaymentHistoryPresenter(SharedUserInfo user, QWidget* parent);
    virtual ~PaymentHistoryPresenter();

    // The dialog's result; 0 without showing it when there is nothing to show.
    int ShowHistory();
    // One invoice per ticked row, in display order, until one is cancelled
    // or fails.
    void DownloadInvoices();
    // "MMM dd, yyyy - MMM dd, yyyy" of the two payments' local dates.
    void ShowHistoryPeriod(const SharedTransactionData& oldest, const SharedTransactionData& newest);
    // False (with a message) for a payment of no amount, which has no invoice.
    bool CheckPaymentDetails(const TransactionData& transaction) const;

    PaymentHistoryView* View() const { return m_view.get(); }

private:
    std::shared_ptr<PaymentHistoryViewDelegate> m_delegate;
    std::unique_ptr<PaymentHistoryView> m_view;
    std::unique_ptr<PaymentHistoryInteractor> m_interactor;
};
