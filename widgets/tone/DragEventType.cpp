#include "widgets/tone/DragEventType.h"

namespace vexawidgets {

void RegisterDragEventType()
{
    qRegisterMetaType<DragEventType>("DragEventType");
    qRegisterMetaType<DragEventType>("vexawidgets::DragEventType");
}

} // namespace vexawidgets
