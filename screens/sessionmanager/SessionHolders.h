#pragma once

#include "viewmodes/core/ViewType.h"

#include <memory>

class ISessionHandler;
class IVexaMode;

// Which screen holds the session of a view type, and its handler.
namespace sessionholders {

// 8, 10 and 35 (screens that show another screen's session) stand for the
// previous view type of the history; any other type is itself.
ViewType HolderViewType(ViewType viewType);
// The component of the screen that holds sessions of the view type (no
// substitution); -1 for a view type that shows no session.
int HolderComponentId(ViewType viewType);
// The mode of that screen, or null.
IVexaMode* FindSessionScreen(ViewType viewType);
// The holder's handler after the substitution; empty when there is no
// mode, no screen yet or no session.
std::shared_ptr<ISessionHandler> GetSessionHandler(ViewType viewType);

} // namespace sessionholders
