#pragma once

// Installs the program's hooks into the libraries that report through one,
// and has OpenCV's parallel loops run on the mesh engines' pool: chunked
// copies report progress to the log hub's progress channel, the mesh
// code's error lines are translated and logged as errors (which the GUI log
// mirror also shows the user), the cloud code shows its progress through
// the progress dialog holder and its upload, SKU and export-wait dialogs
// through the screens' windows. Start-up calls it once; any thread.
void InstallLibraryHooks();
