#pragma once

#include "Sources/Utils/RegService/PlanData.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class VexaProfileManagementSpacer;

// One payment of the history: tick box, date, amount, status and
// description over a separator line. Ticking shades the row.
class PaymentHistoryItem : public QFrame
{
    Q_OBJECT
public:
    explicit PaymentHistoryItem(SharedTransactionData transaction, QWidget* parent = nullptr);
    ~PaymentHistoryItem() override;

    bool IsChecked() const;
    SharedTransactionData GetTransaction() const { return m_transaction; }
    void SetSeparatorVisible(bool visible);
    // 0 and 2 the grey line, 1 the ticked rows' shade.
    void SetSeparatorState(int state);

    QCheckBox* CheckBox() const { return m_checkBox; }
    QLabel* DateLabel() const { return m_date; }
    QLabel* AmountLabel() const { return m_amount; }
    QLabel* StatusLabel() const { return m_statusText; }
    VexaProfileManagementSpacer* Separator() const { return m_separator; }

    // "MMM dd, yyyy" of the local date of milliseconds since the epoch.
    static QString DateText(int64_t milliseconds);

signals:
    void StateChanged();

private:
    void SetStatus(PaymentStatus status);
    void OnCheckStateChanged(int state);

    SharedTransactionData m_transaction;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_description = nullptr;
    VexaProfileManagementSpacer* m_separator = nullptr;
};
