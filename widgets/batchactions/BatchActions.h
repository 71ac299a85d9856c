#pragma once

#include <QAction>
#include <QMetaType>

class QObject;

// The six actions on the selected batch items and the three sets (kinds)
// the batch screen offers them in.
enum BatchActionsKind : int
{
    BatchActionsAccess = 0,
    BatchActionsMotion = 1,
    BatchActionsRemoveOnly = 2,
};

enum class BatchAction
{
    Public,
    Unlisted,
    Private,
    Motion,
    Static,
    Remove,
};

// The action with its icon and its text translated in "VexaBatchDialog".
QAction* CreateBatchAction(BatchAction action, QObject* parent);
// The placeholder text of the combo-box variant.
QString TakeActionText();

// The actions of the controls, in member order; each control connects them
// to its own signals.
struct BatchActionSet
{
    QAction* remove = nullptr;
    QAction* setPublic = nullptr;
    QAction* unlisted = nullptr;
    QAction* setPrivate = nullptr;
    QAction* setStatic = nullptr;
    QAction* motion = nullptr;

    // Deletes the actions there are (which also takes them out of menus)
    // and makes new ones with freshly translated texts.
    void Recreate(QObject* parent);
    // The rows of a kind in their order; empty for any other kind.
    QList<QAction*> OfKind(int kind) const;
};

// Connects each action of the set to the control's signal of its row.
template <typename Control>
void ConnectBatchActions(const BatchActionSet& actions, Control* control)
{
    QObject::connect(actions.setPublic, &QAction::triggered, control, &Control::SignalSetPublic);
    QObject::connect(actions.unlisted, &QAction::triggered, control, &Control::SignalSetUnlisted);
    QObject::connect(actions.setPrivate, &QAction::triggered, control, &Control::SignalSetPrivate);
    QObject::connect(actions.setStatic, &QAction::triggered, control, &Control::SignalSetStatic);
    QObject::connect(actions.motion, &QAction::triggered, control, &Control::SignalSetMotion);
    QObject::connect(actions.remove, &QAction::triggered, control, &Control::SignalRemove);
}

Q_DECLARE_METATYPE(QAction*)
