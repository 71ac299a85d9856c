#pragma once

// Registers the widget library's compiled icons (":/Revidovuz/icons/...",
// ":/logo/windowicon"). They sit in a static library, whose resource object
// the linker drops unless something refers to it; every loader and style
// text that names them calls this first. Cheap after the first call; safe
// from any thread.
void InitWidgetIconResources();
