/*
 * Finds the session behind a view type in three steps: a view type that borrows its session is
 * replaced by the previous one, the result is mapped to a component id, and the mode of that
 * component supplies the handler.
 */
#include "screens/sessionmanager/SessionHolders.h"

#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

namespace sessionholders {

ViewType HolderViewType(ViewType viewType)
{
    // Substitution happens once: if the previous view type is itself 8 or 35, it comes back
    // unchanged and HolderComponentId then gives -1, so no handler is found.
    if (viewType == 8 || viewType == 10 || viewType == 35)
        return GetPreviousViewModeId();
    return viewType;
}

int HolderComponentId(ViewType viewType)
{
    switch (viewType) {
    case 1:
    case 2:
    case 6:
    case 9:
    case 18:
    case 29:
    case 30:
    case 31:
    case 32:
        return 12; // mesh result screen
    case 10:
    case 15:
    case 33:
        return 16; // video 3D View screen
    case 11:
        return 17; // 3D View editor
    case 12:
    case 34:
        return 18; // 3D View player
    case 13:
        return 19; // crop screen
    case 14:
        return 24; // video shift
    default:
        return -1;
    }
}

IVexaMode* FindSessionScreen(ViewType viewType)
{
    const int component = HolderComponentId(viewType);
    return component < 0 ? nullptr : GetModeByComponentId(component);
}

std::shared_ptr<ISessionHandler> GetSessionHandler(ViewType viewType)
{
    IVexaMode* mode = FindSessionScreen(HolderViewType(viewType));
    return mode ? mode->ScreenSession() : nullptr;
}

} // namespace sessionholders
