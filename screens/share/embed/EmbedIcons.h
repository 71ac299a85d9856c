#pragma once

#include <QString>

// The embed dialogs' own icons, compiled in as resources; each accessor
// makes sure they are registered.
namespace embedicons {

QString CopyIcon();
QString AutoRotateOptionsIcon();

} // namespace embedicons
