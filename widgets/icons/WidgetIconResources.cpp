#include "widgets/icons/WidgetIconResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource's registration function is.
static void RegisterWidgetIcons()
{
    Q_INIT_RESOURCE(widgets_icons);
}

void InitWidgetIconResources()
{
    static const bool registered = [] {
        RegisterWidgetIcons();
        return true;
    }();
    (void)registered;
}
