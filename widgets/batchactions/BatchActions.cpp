/*
 * Builds the batch actions from a fixed icon path and source text per action, and groups them into
 * the row lists of each kind. BatchActionSet holds plain pointers to actions owned by the parent
 * given to Recreate. They are null until Recreate first runs, and each later run replaces them, so
 * lists taken from OfKind before it must be dropped.
 */
#include "widgets/batchactions/BatchActions.h"

#include "widgets/icons/WidgetIconResources.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP marks below, which only tag the texts for
// extraction; with another context the lookup would return the untranslated text.
const char* const kContext = "VexaBatchDialog";

struct ActionLook
{
    const char* icon;
    const char* text;
};

ActionLook LookOf(BatchAction action)
{
    switch (action) {
    case BatchAction::Public:
        return {":/Revidovuz/icons/grey/browser/public.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Set public")};
    case BatchAction::Unlisted:
        return {":/Revidovuz/icons/grey/browser/unlisted.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Set unlisted")};
    case BatchAction::Private:
        return {":/Revidovuz/icons/grey/browser/private.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Set private")};
    case BatchAction::Motion:
        return {":/Revidovuz/icons/grey/batch/set_motion.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Set motion")};
    case BatchAction::Static:
        return {":/Revidovuz/icons/grey/batch/set_static.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Set static")};
    // Leaves the switch for the return below it, so a value outside the enum also gets a look.
    case BatchAction::Remove:
        break;
    }
    return {":/Revidovuz/icons/grey/batch/remove.svg", QT_TRANSLATE_NOOP("VexaBatchDialog", "Remove")};
}

} // namespace

QAction* CreateBatchAction(BatchAction action, QObject* parent)
{
    // Runs before the QIcon is made, whose ":/" path refers to the Qt resource system.
    InitWidgetIconResources();
    const ActionLook look = LookOf(action);
    return new QAction(QIcon(QLatin1String(look.icon)), QCoreApplication::translate(kContext, look.text), parent);
}

QString TakeActionText()
{
    return QCoreApplication::translate(kContext, "Take action");
}

void BatchActionSet::Recreate(QObject* parent)
{
    for (QAction** slot : {&remove, &setPublic, &unlisted, &setPrivate, &setStatic, &motion}) {
        // Deleting null does nothing, so the first call needs no special case.
        delete *slot;
        *slot = nullptr;
    }
    remove = CreateBatchAction(BatchAction::Remove, parent);
    setPublic = CreateBatchAction(BatchAction::Public, parent);
    unlisted = CreateBatchAction(BatchAction::Unlisted, parent);
    setPrivate = CreateBatchAction(BatchAction::Private, parent);
    setStatic = CreateBatchAction(BatchAction::Static, parent);
    motion = CreateBatchAction(BatchAction::Motion, parent);
}

// The list order is the row order on screen, with remove last in each kind.
QList<QAction*> BatchActionSet::OfKind(int kind) const
{
    switch (kind) {
    case BatchActionsAccess:
        return {setPublic, unlisted, setPrivate, remove};
    case BatchActionsMotion:
        return {motion, setStatic, remove};
    case BatchActionsRemoveOnly:
        return {remove};
    default:
        return {};
    }
}
