#pragma once

// Sets the process-wide default OpenGL surface format (a default format,
// with the debug-context option when asked) and lets every OpenGL context
// share with the others. Must run before the application object exists.
void SetDefaultSurfaceFormat(bool debugContext);
