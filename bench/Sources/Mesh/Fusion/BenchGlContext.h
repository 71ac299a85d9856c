#pragma once
// The render system's OpenGL context for the benchmarks that draw on it.
// Their program's main (BenchGlMain.cpp, built in with velmora_bench's
// OWN_MAIN) holds the application and releases the render system before
// the application goes, in the order the studio's own shut-down keeps.

namespace benchgl {

// The render system on the application main made, initialised on first
// use; false without an X server or an OpenGL 3.3 context.
bool GlReady();

} // namespace benchgl
