#pragma once

// Lets the import service reach the screens: a good import tells the
// mesh-result mode (component 12) the kind it is about to show and opens
// its session through the view-mode framework. The main window's common
// actions install it before they make their import service ready; any
// thread, before the first import.
void InstallImportScreenHooks();
