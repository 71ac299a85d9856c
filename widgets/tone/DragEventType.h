#pragma once

#include <QMetaType>

namespace vexawidgets {

// The phase of a handle or curve-point change.
enum DragEventType
{
    Pressed = 0,
    Moved = 1,
    Released = 2,
    Edited = 3, // typed into a spin box
};

// Registers the type as "DragEventType" and "vexawidgets::DragEventType",
// the two spellings its signals use. Safe to call more than once.
void RegisterDragEventType();

} // namespace vexawidgets

Q_DECLARE_METATYPE(vexawidgets::DragEventType)
