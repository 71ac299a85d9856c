#pragma once

#include "Sources/Utils/RegService/PlanData.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>
#include <vector>

class IPaymentHistoryViewDelegate;
class PaymentHistoryItem;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The payment history dialog: the period, one tickable row per payment and
// the Invoice button. It keeps the presenter only weakly.
class PaymentHistoryView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    PaymentHistoryView(std::weak_ptr<IPaymentHistoryViewDelegate> delegate, QWidget* parent);
    ~PaymentHistoryView() override;

    void SetPeriod(const QString& text);
    // Appends one row each, the last without a separator.
    void SetTransactions(const std::vector<SharedTransactionData>& transactions);
    // The ticked rows' transactions, in display order.
    std::vector<SharedTransactionData> GetSelectedTransactions() const;
    // Each separator's shade from its row's and the neighbour's tick.
    void UpdateSeparators();
    // The preferred size: the widest row (and the scroll bar) x 680.
    void UpdateContentWidth();

    void ApplyStyle() override;
    void FitToScreen() override;

    const std::vector<PaymentHistoryItem*>& Rows() const { return m_rows; }
    QLabel* PeriodLabel() const { return m_period; }
    QPushButton* InvoiceButton() const { return m_invoice; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    std::weak_ptr<IPaymentHistoryViewDelegate> m_delegate;
    std::vector<PaymentHistoryItem*> m_rows;
    int m_preferredHeight = 680;
    QFrame* m_main = nullptr;
    QFrame* m_buttons = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_period = nullptr;
    QLabel* m_hintIcon = nullptr;
    QLabel* m_description = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollContent = nullptr;
    QVBoxLayout* m_items = nullptr;
    QPushButton* m_invoice = nullptr;
    QPushButton* m_cancel = nullptr;
};
