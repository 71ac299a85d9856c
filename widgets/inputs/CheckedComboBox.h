#pragma once

#include "widgets/controls/ComboBox.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the current row of a CheckedComboBox's list in black with a check
// icon at its right end; other rows as usual.
class CheckedItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CheckedItemDelegate(QObject* parent = nullptr);

    void SetCheckedRow(int row) { m_checkedRow = row; }
    int CheckedRow() const { return m_checkedRow; }
    void SetRightMargin(int margin) { m_rightMargin = margin; }
    QSize GetCheckSize() const { return m_check.size(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap m_check;
    int m_checkedRow = 0;
    int m_rightMargin = 0;
};

// A flat, white combo box whose list marks the current item. The list is
// right-aligned with the box's parent and opens below it, or above it when
// the primary screen has no room below. GUI thread only.
class CheckedComboBox : public vexawidgets::ComboBox
{
    Q_OBJECT
public:
    explicit CheckedComboBox(QWidget* parent = nullptr);
    ~CheckedComboBox() override;

    // A new delegate in place of the old one, installed on the list.
    void InstallDelegate();
    // Clears the items and the mark; returns the current index (-1).
    int Reset();
    CheckedItemDelegate* Delegate() const { return m_delegate; }

    void showPopup() override;

signals:
    // At the end of every show.
    void OnComboBoxShown();

public slots:
    void OnCurrentIndexChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyStyle();
    void FitItemsToBox();

    CheckedItemDelegate* m_delegate = nullptr;
    int m_leftPadding = 13;
    int m_popupExtraWidth = 5;
    QString m_selectionColour = QStringLiteral("#f1f2f2");
    QString m_textColour = QStringLiteral("#484848");
};
