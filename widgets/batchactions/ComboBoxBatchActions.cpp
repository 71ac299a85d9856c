/*
 * Keeps one QAction pointer in the user data of each action row; a first row without one is the
 * placeholder. SetKind fills the rows, puts the placeholder in front and sizes the result. Opening
 * the list takes the placeholder out and closing it puts it back, so row numbers differ by one
 * between the two states. A chosen row triggers its action, which is connected to the matching
 * signal of this control.
 */
#include "widgets/batchactions/ComboBoxBatchActions.h"

#include "widgets/style/StyleAppliers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

ComboBoxBatchActions::ComboBoxBatchActions(QWidget* parent)
    : vexawidgets::ComboBox(parent)
{
    qRegisterMetaType<QAction*>();
    setMinimumSize(m_baseSize);
    // A plain delegate, so the style sheet's item rules apply to the rows.
    setItemDelegate(new QStyledItemDelegate(this));
    CreateActions();
    // activated, not currentIndexChanged: the row that is current when the
    // list opens (the first action) must fire when it is chosen too.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboBoxBatchActions::OnActionChanged);
}

void ComboBoxBatchActions::CreateActions()
{
    m_actions.Recreate(this);
    ConnectBatchActions(m_actions, this);
}

QAction* ComboBoxBatchActions::ActionAt(int row) const
{
    // A row out of range gives an invalid QVariant, as the placeholder does, so both end as null.
    const QVariant data = itemData(row, Qt::UserRole);
    return data.canConvert<QAction*>() ? data.value<QAction*>() : nullptr;
}

void ComboBoxBatchActions::SetKind(int kind)
{
    m_kind = kind;
    // Keeps the clearing and refilling from reaching listeners as index changes.
    const QSignalBlocker blocker(this);
    clear();
    if (kind == BatchActionsAccess)
        AddAccessItems();
    else if (kind == BatchActionsMotion)
        AddMotionItems();
    else if (kind == BatchActionsRemoveOnly)
        AddRemoveItem();
    // Comes after the rows, since it inserts only in front of an action, and before FitItems, so
    // that its text is measured too. An unknown kind leaves the list empty.
    AddPlaceholder();
    FitItems();
}

void ComboBoxBatchActions::AddActionRows(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        addItem(action->icon(), action->text(), QVariant::fromValue(action));
}

void ComboBoxBatchActions::AddAccessItems()
{
    AddActionRows(m_actions.OfKind(BatchActionsAccess));
}

void ComboBoxBatchActions::AddMotionItems()
{
    AddActionRows(m_actions.OfKind(BatchActionsMotion));
}

void ComboBoxBatchActions::AddRemoveItem()
{
    AddActionRows(m_actions.OfKind(BatchActionsRemoveOnly));
}

bool ComboBoxBatchActions::HasPlaceholder() const
{
    return count() > 0 && !ActionAt(0);
}

void ComboBoxBatchActions::AddPlaceholder()
{
    const QSignalBlocker blocker(this);
    // The check on row 0 keeps a repeated call from adding a second placeholder.
    if (count() > 0 && ActionAt(0))
        insertItem(0, QIcon(), TakeActionText(), QVariant());
    setCurrentIndex(0);
}

void ComboBoxBatchActions::RemovePlaceholder()
{
    const QSignalBlocker blocker(this);
    if (HasPlaceholder())
        removeItem(0);
    setCurrentIndex(0);
}

// Takes one and a half times the widest text, but at least the base width: 100 pixels give 150 and
// so stay at 166, while 120 give 180. The height stays 33.
void ComboBoxBatchActions::UpdatePopupWidth()
{
    m_popupSize = m_baseSize;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(row)));
    if (widest > 0)
        m_popupSize.setWidth(std::max(m_baseSize.width(), static_cast<int>(static_cast<float>(widest) * 1.5f)));
}

void ComboBoxBatchActions::FitItems()
{
    // Measured first, because both the style and the row size hints use m_popupSize.
    UpdatePopupWidth();
    ApplyStyle();
    for (int row = 0; row < count(); ++row)
        setItemData(row, m_popupSize, Qt::SizeHintRole);
}

void ComboBoxBatchActions::ApplyStyle()
{
    // Empties the sheet so that repeated calls start from the same state.
    setStyleSheet(QString());
    ApplyComboBoxBackground(this, QColor(255, 255, 255));
    ApplyComboBoxListStyle(this, m_popupSize.width(), QColor(241, 242, 242));
}

void ComboBoxBatchActions::OnActionChanged(int row)
{
    if (QAction* action = ActionAt(row))
        action->trigger();
    // Blocked only after the trigger: the action's signal is emitted by this very control, so an
    // earlier block would swallow it.
    const QSignalBlocker blocker(this);
    setCurrentIndex(0);
}

void ComboBoxBatchActions::showPopup()
{
    // Removed before the base class opens the list, so the placeholder is not offered as a choice.
    RemovePlaceholder();
    vexawidgets::ComboBox::showPopup();
}

void ComboBoxBatchActions::hidePopup()
{
    vexawidgets::ComboBox::hidePopup();
    AddPlaceholder();
}

void ComboBoxBatchActions::showEvent(QShowEvent* event)
{
    vexawidgets::ComboBox::showEvent(event);
    ApplyStyle();
}

void ComboBoxBatchActions::changeEvent(QEvent* event)
{
    vexawidgets::ComboBox::changeEvent(event);
    // A negative kind means there are no rows to translate yet.
    if (event->type() != QEvent::LanguageChange || m_kind < 0)
        return;
    // The rows carry the old actions: rebuild them with the new texts.
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    // Deletes the old actions, so the rows pointing to them have to be cleared before this.
    CreateActions();
    SetKind(m_kind);
}
