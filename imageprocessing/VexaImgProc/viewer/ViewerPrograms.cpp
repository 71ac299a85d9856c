/*
 * Builds the preview's shader programs and puts them in a pool under fixed names. The overload
 * without a folder uses the one in the Qt resources; the other does the work in two passes,
 * building everything before it adds anything.
 */
#include "imageprocessing/VexaImgProc/viewer/ViewerPrograms.h"

#include "render/shaderspool/ShadersPool.h"

#include <QOpenGLShaderProgram>
#include <QString>

#include <memory>
#include <vector>

// At global scope: the resource initialiser is declared where it is called.
static void InitViewerShaderResources()
{
    // Qt needs this explicit call when resources are linked in from a static library, where the
    // linker may otherwise drop their registration.
    Q_INIT_RESOURCE(vexaip_shaders);
}

namespace VexaImgProc {

QString ViewerShaderFolder()
{
    // Comes before the path is returned, so a caller can open files under it at once.
    InitViewerShaderResources();
    return QStringLiteral(":/VexaIP/Shaders/");
}

bool RegisterViewerPrograms(VexaRender::IShadersPool* pool)
{
    return RegisterViewerPrograms(pool, ViewerShaderFolder());
}

bool RegisterViewerPrograms(VexaRender::IShadersPool* pool, const QString& folder)
{
    if (!pool)
        return false;
    struct ProgramFiles
    {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    static const ProgramFiles programs[] = {
        {"simple", "simple_tex_vs.glsl", "simple_tex_ps.glsl"},
        {"sharpness", "genericPostProcessVS.glsl", "sharpFilterPS.glsl"},
        {"simpletex", "genericImageVs.glsl", "passThroughPS.glsl"},
        {"colormap", "genericPostProcessVS.glsl", "colormap_ps.glsl"},
    };
    // Holds the programs back from the pool: if the third fails to build, the first two are
    // released here and not added.
    std::vector<std::shared_ptr<QOpenGLShaderProgram>> built;
    for (const ProgramFiles& files : programs) {
        auto program = pool->LoadProgram(folder + QLatin1String(files.vertex),
                                         folder + QLatin1String(files.fragment));
        if (!program)
            return false;
        built.push_back(std::move(program));
    }
    // built[index] belongs to programs[index] because the loop above pushes in table order and
    // leaves at the first failure.
    for (std::size_t index = 0; index < built.size(); ++index)
        pool->Add(QLatin1String(programs[index].name), built[index]);
    return true;
}

} // namespace VexaImgProc
