/*
 * Builds a tree of nodes over widgets that already exist and passes visibility, enabling and
 * fading on to them. SetWidget gives a root its record, AddButton hangs nodes below it, and
 * CollectButtons then indexes the leaves' tool buttons by name, so it has to run again after the
 * tree grows. A node's lock holds back calls that show or hide its widget, but not enabling or
 * fading. Widgets, effects and the scroll area are watched through guarded pointers, so once one
 * is deleted the calls on it do nothing.
 */
#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

namespace {

// The trees hold a few dozen nodes; lookups stay constant time.
template <typename Map>
void PrepareMap(Map& map)
{
    // With exactly 8 buckets, five entries fit (5 / 8 = 0.625) and a sixth (0.75) makes the table
    // grow; the library may pick more buckets than asked.
    map.max_load_factor(0.7f);
    map.rehash(8);
}

using ButtonMap = std::unordered_map<std::string, QPointer<QToolButton>>;

void CollectButtonsBelow(const QWidget* widget, ButtonMap& buttons)
{
    for (QObject* child : widget->children()) {
        if (auto* button = qobject_cast<QToolButton*>(child)) {
            // emplace keeps the entry already there, so of two buttons with one name the first met
            // in this depth-first walk answers.
            buttons.emplace(button->objectName().toUtf8().toStdString(), button);
            continue;
        }
        // Layouts and other plain objects are also children; the type check skips them and makes
        // the cast below valid.
        if (child->isWidgetType() && !child->children().isEmpty())
            CollectButtonsBelow(static_cast<QWidget*>(child), buttons);
    }
}

} // namespace

VexaToolBar::ToolBar::ToolBar(QWidget* target)
    : widget(target)
{
    PrepareMap(children);
    PrepareMap(buttons);
    if (!target)
        return;
    // The widget takes the effect (and deletes one it had before).
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(1.0);
    // Bars nest, and Qt cannot nest the painters of enabled effects (each
    // paint warns and drops the inner bar); fully opaque, the effect changes
    // nothing, so it stays installed but off until the bar fades.
    effect->setEnabled(false);
    target->setGraphicsEffect(effect);
    opacityEffect = effect;
}

VexaToolBar::VexaToolBar(const std::shared_ptr<VexaToolBar>& parent)
    : m_parent(parent)
{
}

void VexaToolBar::SetWidget(QWidget* widget)
{
    // Only the record is replaced: the node's parent, scroll area, lock and width stay.
    m_record = std::make_shared<ToolBar>(widget);
}

bool VexaToolBar::AddButton(int index, QWidget* widget)
{
    if (!m_record || !widget)
        return false;
    // Yields empty when no shared pointer holds this node, where shared_from_this would throw.
    const std::shared_ptr<VexaToolBar> self = weak_from_this().lock();
    if (!self)
        return false;
    if (m_record->children.count(index))
        return false;
    auto child = std::make_shared<VexaToolBar>(self);
    child->m_record = std::make_shared<ToolBar>(widget);
    // Copied once, now: a later SetScrollArea on this node does not reach the child.
    child->m_scrollArea = m_scrollArea;
    // Ownership runs downwards only; the child's link back is weak, so the tree forms no cycle.
    m_record->children.emplace(index, std::move(child));
    return true;
}

void VexaToolBar::SetScrollArea(QScrollArea* area)
{
    m_scrollArea = area;
}

QScrollArea* VexaToolBar::GetScrollArea() const
{
    return m_scrollArea.data();
}

std::shared_ptr<VexaToolBar> VexaToolBar::GetParent() const
{
    return m_parent.lock();
}

std::shared_ptr<VexaToolBar> VexaToolBar::GetChildNode(int index) const
{
    if (!m_record)
        return nullptr;
    const auto found = m_record->children.find(index);
    return found == m_record->children.end() ? nullptr : found->second;
}

std::shared_ptr<VexaToolBar> VexaToolBar::FindChildNode(int index) const
{
    if (std::shared_ptr<VexaToolBar> direct = GetChildNode(index))
        return direct;
    if (!m_record)
        return nullptr;
    // Depth first and in the map's unspecified order: when two branches both hold the index,
    // either may answer.
    for (const auto& entry : m_record->children)
        if (std::shared_ptr<VexaToolBar> below = entry.second->FindChildNode(index))
            return below;
    return nullptr;
}

std::shared_ptr<IVexaToolBar> VexaToolBar::GetChild(int index) const
{
    return GetChildNode(index);
}

std::shared_ptr<IVexaToolBar> VexaToolBar::FindChild(int index) const
{
    return FindChildNode(index);
}

QWidget* VexaToolBar::GetWidget() const
{
    return m_record ? m_record->widget.data() : nullptr;
}

QToolButton* VexaToolBar::GetButton(const std::string& objectName) const
{
    if (!m_record)
        return nullptr;
    const auto found = m_record->buttons.find(objectName);
    return found == m_record->buttons.end() ? nullptr : found->second.data();
}

void VexaToolBar::CollectButtons()
{
    if (!m_record)
        return;
    // A node that gained children since its last collection drops the
    // buttons it had as a leaf: only leaves answer by name.
    m_record->buttons = ButtonMap();
    // The fresh map has the default load factor again.
    PrepareMap(m_record->buttons);
    if (m_record->children.empty())
        if (const QWidget* widget = m_record->widget.data())
            CollectButtonsBelow(widget, m_record->buttons);
    for (const auto& entry : m_record->children)
        entry.second->CollectButtons();
}

void VexaToolBar::SetVisible(bool visible)
{
    if (m_locked)
        return;
    if (QWidget* widget = GetWidget())
        widget->setVisible(visible);
}

void VexaToolBar::SetChildVisible(int index, bool visible)
{
    if (m_locked)
        return;
    const std::shared_ptr<VexaToolBar> child = GetChildNode(index);
    // Either lock, the parent's or the child's, is enough to refuse the change.
    if (!child || child->m_locked)
        return;
    if (QWidget* widget = child->GetWidget())
        widget->setVisible(visible);
}

void VexaToolBar::SetVisibleTree(bool visible)
{
    if (!m_record)
        return;
    for (const auto& entry : m_record->children) {
        VexaToolBar& child = *entry.second;
        if (!child.m_locked)
            if (QWidget* widget = child.GetWidget())
                widget->setVisible(visible);
        // A locked child keeps its own widget as it is, but the walk still goes on to the nodes
        // below it.
        child.SetVisibleTree(visible);
    }
}

void VexaToolBar::SetEnabled(bool enabled)
{
    if (QWidget* widget = GetWidget())
        widget->setEnabled(enabled);
}

void VexaToolBar::SetOpaque(bool opaque)
{
    if (!m_record)
        return;
    if (QGraphicsOpacityEffect* effect = m_record->opacityEffect.data()) {
        // At 0.0 the widget is not drawn but keeps its place in the layout, unlike a hidden one.
        effect->setOpacity(opaque ? 1.0 : 0.0);
        effect->setEnabled(!opaque);
    }
}

void VexaToolBar::SetChildOpaque(int index, bool opaque)
{
    if (const std::shared_ptr<VexaToolBar> child = GetChildNode(index))
        child->SetOpaque(opaque);
}

void VexaToolBar::SetAreaVisible(bool visible)
{
    if (QScrollArea* area = m_scrollArea.data())
        area->setVisible(visible);
}

void VexaToolBar::HideScrollBar()
{
    if (QScrollArea* area = m_scrollArea.data())
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void VexaToolBar::ShowScrollBar()
{
    if (QScrollArea* area = m_scrollArea.data())
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
