#pragma once
// The render system's OpenGL context for the texturing benchmarks: a
// QApplication and the render system, made once; false without an X server
// or an OpenGL 3.3 context.
#include "render/system/RenderSystem.h"

#include <QApplication>

namespace benchgl {

inline bool GlReady()
{
    static bool ready = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        RenderSystem::Instance().Init();
        return RenderSystem::Instance().Check();
    }();
    return ready;
}

} // namespace benchgl
