#pragma once

// Installs the program's hooks into the libraries that report through one:
// chunked copies report progress to the log hub's progress channel, and the
// mesh code's error lines are translated and logged as errors (which the
// GUI log mirror also shows the user). Start-up calls it once; any thread.
void InstallLibraryHooks();
