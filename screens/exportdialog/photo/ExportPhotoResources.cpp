#include "screens/exportdialog/photo/ExportPhotoResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource's registration function is.
static void RegisterExportPhotoIcons()
{
    Q_INIT_RESOURCE(export_photo_icons);
}

void InitExportPhotoResources()
{
    static const bool registered = [] {
        RegisterExportPhotoIcons();
        return true;
    }();
    (void)registered;
}
