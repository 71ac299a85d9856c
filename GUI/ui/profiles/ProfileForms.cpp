#include "GUI/ui/profiles/ProfileForms.h"

#include "widgets/icons/WidgetIconResources.h"

#include <QFrame>

// Outside any namespace, as the resource's registration function is.
static void RegisterProfileIcons()
{
    Q_INIT_RESOURCE(profiles_icons);
}

void InitProfileFormResources()
{
    static const bool registered = [] {
        InitWidgetIconResources();
        RegisterProfileIcons();
        return true;
    }();
    (void)registered;
}

void MakeFlatFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
}
