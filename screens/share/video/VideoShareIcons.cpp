#include "screens/share/video/VideoShareIcons.h"

#include <QtGlobal>

// Outside any namespace: the resource's registration function is global.
static void EnsureResources()
{
    // A static library's resources need registering before first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(video_share_icons);
        return true;
    }();
    (void)registered;
}

namespace videoshareicons {

QString InstagramLogo()
{
    EnsureResources();
    return QStringLiteral(":/Revidovuz/icons/grey/windowIcons/instagram.svg");
}

QString AccountPlaceholder()
{
    EnsureResources();
    return QStringLiteral(":/Revidovuz/icons/show_fusion.ico");
}

} // namespace videoshareicons
