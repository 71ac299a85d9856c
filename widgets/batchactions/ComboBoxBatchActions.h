#pragma once

#include "widgets/batchactions/BatchActions.h"
#include "widgets/controls/ComboBox.h"

#include <QSize>

// The combo-box variant of the batch actions: "Take action" shows while the
// list is closed, the actions of the kind while it is open, and a chosen
// action is re-emitted as its signal before "Take action" shows again.
class ComboBoxBatchActions : public vexawidgets::ComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxBatchActions(QWidget* parent = nullptr);

    // Rebuilds the rows of the kind (0, 1, 2; another value: none) with the
    // placeholder in front. The kind is kept for a language change.
    void SetKind(int kind);
    int Kind() const { return m_kind; }

    void AddPlaceholder();
    void RemovePlaceholder();
    // Row 0 exists and carries no action.
    bool HasPlaceholder() const;
    void AddAccessItems();
    void AddMotionItems();
    void AddRemoveItem();
    void FitItems();
    void UpdatePopupWidth();
    void ApplyStyle();
    QSize PopupSize() const { return m_popupSize; }
    // The action a row carries; null for the placeholder.
    QAction* ActionAt(int row) const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void SignalSetPublic();
    void SignalSetUnlisted();
    void SignalSetPrivate();
    void SignalSetStatic();
    void SignalSetMotion();
    void SignalRemove();

public slots:
    void OnActionChanged(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void AddActionRows(const QList<QAction*>& actions);

    BatchActionSet m_actions;
    const QSize m_baseSize = QSize(166, 33);
    QSize m_popupSize = QSize(166, 33);
    int m_kind = -1;
};
