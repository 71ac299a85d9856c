#include "widgets/videowidget/VideoWidgetResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource's registration function is.
static void RegisterVideoShaders()
{
    Q_INIT_RESOURCE(videowidget_shaders);
}

namespace vexawidgets {

void InitVideoWidgetResources()
{
    static const bool registered = [] {
        RegisterVideoShaders();
        return true;
    }();
    (void)registered;
}

} // namespace vexawidgets
