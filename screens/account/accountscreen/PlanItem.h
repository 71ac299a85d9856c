#pragma once

#include <QFrame>
#include <QString>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

// Makes the account screen's icons readable (once per process).
void InitAccountIcons();

// One column of the plan comparison: twelve centred rows (title, price,
// number of views, views per month, then eight feature rows that show an
// icon) above a button. The captions column and every plan card share this
// shape, so the account screen can give a row the same height everywhere.
class PlanItem : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 12;
    static constexpr int kFirstCheckRow = 4;

    explicit PlanItem(QWidget* parent);
    ~PlanItem() override;

    // The row's widget for 0..11, null for anything else.
    QLabel* Row(int row) const;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    static bool IsCheckRow(int row) { return row >= kFirstCheckRow && row < kRowCount; }

    void SetTitle(const QString& title);
    void SetNumber(int number);
    void SetNumberText(const QString& text);
    void SetPriceText(const QString& text);
    // Feature rows only; the card's check icon or the missed icon.
    void SetRowChecked(int row, bool checked);
    void SetAllRowsChecked(bool checked);
    // Exactly these feature rows checked, the others missed.
    void SetCheckedRows(const std::vector<int>& rows);
    // What a feature row shows now (tests and screenshots read it).
    bool IsRowChecked(int row) const;

    QPushButton* Button() const { return m_button; }
    QWidget* ButtonRow() const { return m_buttonRow; }

protected:
    void SetCheckIcon(const QString& path) { m_checkIcon = path; }

private:
    std::array<QLabel*, kRowCount> m_rows{};
    std::array<bool, kRowCount> m_checked{};
    QWidget* m_buttonRow = nullptr;
    QPushButton* m_button = nullptr;
    QString m_checkIcon;
};

// The card of one plan. A card of kind 4 (Enterprise) is dark with white
// texts and icons.
class PlanInfoItem : public PlanItem
{
    Q_OBJECT
public:
    PlanInfoItem(QWidget* parent, int kind, int level);

    int Kind() const { return m_kind; }
    int Level() const { return m_level; }

    void SetCurrentButton();
    void SetActivateButton();
    void SetBuyButton();
    void SetEnterpriseButton();
    void SetButtonVisible(bool visible);

signals:
    void SignalActivate();

private:
    // The free, paid and enterprise states look alike.
    void SetActionButton(const QString& text);

    const int m_kind;
    const int m_level;
};

// The first column: the names of the rows and the "Show all features" link.
class PlanDescriptionItem : public PlanItem
{
    Q_OBJECT
public:
    explicit PlanDescriptionItem(QWidget* parent);

signals:
    void SignalShowAllFeatures();
};
