#include "screens/share/embed/EmbedIcons.h"

#include <QtGlobal>

// Outside any namespace: the resource's registration function is global.
static void EnsureResources()
{
    // A static library's resources need registering before first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(embed_icons);
        return true;
    }();
    (void)registered;
}

namespace embedicons {

QString CopyIcon()
{
    EnsureResources();
    return QStringLiteral(":/Revidovuz/icons/grey/embed/copy.svg");
}

QString AutoRotateOptionsIcon()
{
    EnsureResources();
    return QStringLiteral(":/Revidovuz/icons/grey/windowIcons/auto_rotate_options.svg");
}

} // namespace embedicons
