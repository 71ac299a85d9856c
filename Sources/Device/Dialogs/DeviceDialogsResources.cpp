#include "Sources/Device/Dialogs/DeviceDialogsResources.h"

#include "widgets/icons/WidgetIconResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource's registration function is.
static void RegisterDeviceDialogIcons()
{
    Q_INIT_RESOURCE(device_dialogs_icons);
}

void InitDeviceDialogsResources()
{
    static const bool registered = [] {
        RegisterDeviceDialogIcons();
        // The drop-down arrow of the lists is one of the widget library's.
        InitWidgetIconResources();
        return true;
    }();
    (void)registered;
}
