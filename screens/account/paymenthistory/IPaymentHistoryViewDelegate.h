#pragma once

// What the payment history view asks of its presenter.
class IPaymentHistoryViewDelegate
{
public:
    virtual ~IPaymentHistoryViewDelegate() = default;
    // The Invoice button: fetch the invoices of the ticked rows.
    virtual void OnInvoiceClicked() = 0;
};
