#pragma once

#include <QString>

// The video share dialogs' own pictures, compiled in as resources; each
// accessor makes sure they are registered.
namespace videoshareicons {

QString InstagramLogo();
// Shown in an account row until the account's picture arrives.
QString AccountPlaceholder();

} // namespace videoshareicons
