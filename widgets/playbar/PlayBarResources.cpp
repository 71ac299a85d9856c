#include "widgets/playbar/PlayBarResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource's registration function is.
static void RegisterPlayBarIcons()
{
    Q_INIT_RESOURCE(playbar_icons);
}

namespace vexawidgets {

void InitPlayBarResources()
{
    static const bool registered = [] {
        RegisterPlayBarIcons();
        return true;
    }();
    (void)registered;
}

} // namespace vexawidgets
