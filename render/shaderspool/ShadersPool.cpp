/*
 * Builds shader programs and hands them out by built-in index or by name. Loading from files ends
 * in CreateProgram, so file and source programs share one compile, link and error path. A failure
 * gives an empty pointer and a message, sent to the logger or, without one, to Qt's debug output.
 * LoadBuiltIns must run before GetBuiltInProgram can return anything. Building and removing
 * programs make the manager's context current first.
 */
#include "render/shaderspool/ShadersPool.h"

#include "render/core/IRenderManager.h"
#include "render/core/Logger.h"
#include "render/core/RenderRegistry.h"

#include <QDebug>
#include <QFile>
#include <QOpenGLShaderProgram>

// Resources of a static library are registered by hand, outside any
// namespace.
static void InitShaderResources()
{
    // A static library's resources are not registered by themselves; until this runs, the ":/"
    // paths of the shaders cannot be opened.
    Q_INIT_RESOURCE(render_shaders);
}

namespace VexaRender {

namespace {

struct ProgramFiles
{
    // Bare file names: ResourcePath adds folder and extension, so "blinn_vs" becomes
    // ":/VexaRender/Shaders/blinn_vs.glsl".
    const char* vertex;
    const char* fragment;
};

// In BuiltInProgram order.
constexpr ProgramFiles kBuiltInFiles[BuiltInProgramCount] = {
    {"blinn_vs", "blinn_ps"},
    {"blinn_tex_vs", "blinn_tex_ps"},
    {"colored_vs", "colored_ps"},
    {"vertexcolored_vs", "vertexcolored_ps"},
    {"fullscreentex_vs", "fullscreentex_ps"},
    {"fullscreentex_vs", "fullscreen_depth_grad_ps"},
    {"fullscreentex_vs", "fullscreen_color_depth_combined_ps"},
    {"fullscreentex_vs", "fullscreen_volume_sel_ps"},
    {"tex_vs", "tex_ps"},
    {"depthgen_vs", "depthgen_ps"},
};

QString ResourcePath(const char* name)
{
    return QStringLiteral(":/VexaRender/Shaders/") + QLatin1String(name) + QStringLiteral(".glsl");
}

} // namespace

ShadersPool::ShadersPool(IRenderManager* manager, Logger* logger)
    : m_manager(manager)
    , m_logger(logger)
{
}

ShadersPool::~ShadersPool()
{
    EnsureCurrent(m_manager);
    m_named.Clear();
    for (auto& program : m_builtIns)
        program.reset();
}

void ShadersPool::LogError(const QString& text)
{
    if (m_logger)
        m_logger->LogError(text);
    else
        qDebug() << "VexaRender ERROR!" << text;
}

void ShadersPool::LoadBuiltIns()
{
    InitShaderResources();
    EnsureCurrent(m_manager);
    // The index ties each row of kBuiltInFiles to its enum value, so both must change together.
    // Indices 4 to 7 name the same vertex file, which is read and compiled anew for each. A failed
    // program leaves its slot empty and the loop goes on.
    for (int index = 0; index < BuiltInProgramCount; ++index)
        m_builtIns[index]
            = LoadProgram(ResourcePath(kBuiltInFiles[index].vertex), ResourcePath(kBuiltInFiles[index].fragment));
}

std::shared_ptr<QOpenGLShaderProgram> ShadersPool::CreateProgram(const QString& vertexSource,
                                                                 const QString& fragmentSource)
{
    // Without a current context nothing can compile; the shader calls below
    // fail and say so.
    EnsureCurrent(m_manager);
    auto program = std::make_shared<QOpenGLShaderProgram>();
    // The chain stops at the first failure: if the vertex shader does not compile, the fragment
    // shader is not tried and the logged message covers the vertex shader alone.
    const bool built = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexSource)
        && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource) && program->link();
    if (!built) {
        LogError(QStringLiteral("ERROR at shader compilation or linking. MESSAGE: ") + program->log());
        return nullptr;
    }
    return program;
}

std::shared_ptr<QOpenGLShaderProgram> ShadersPool::LoadProgram(const QString& vertexPath, const QString& fragmentPath)
{
    EnsureCurrent(m_manager);
    QFile vertexFile(vertexPath);
    if (!vertexFile.open(QIODevice::ReadOnly)) {
        LogError(QStringLiteral("Can't load ") + vertexPath);
        return nullptr;
    }
    QFile fragmentFile(fragmentPath);
    if (!fragmentFile.open(QIODevice::ReadOnly)) {
        LogError(QStringLiteral("Can't load ") + fragmentPath);
        return nullptr;
    }
    const QString vertexSource = QString::fromUtf8(vertexFile.readAll());
    const QString fragmentSource = QString::fromUtf8(fragmentFile.readAll());
    vertexFile.close();
    fragmentFile.close();
    return CreateProgram(vertexSource, fragmentSource);
}

int ShadersPool::Add(const QString& name, std::shared_ptr<QOpenGLShaderProgram> program)
{
    return m_named.Add(name, std::move(program));
}

bool ShadersPool::RemoveObject(const std::shared_ptr<QOpenGLShaderProgram>& program)
{
    // Removal may drop the last reference, and the program's destructor then deletes GL objects,
    // which needs the context current.
    EnsureCurrent(m_manager);
    return m_named.RemoveObject(program);
}

bool ShadersPool::RemoveByName(const QString& name)
{
    EnsureCurrent(m_manager);
    return m_named.RemoveByName(name);
}

std::shared_ptr<QOpenGLShaderProgram> ShadersPool::Get(const QString& name)
{
    return m_named.Get(name);
}

int ShadersPool::Count()
{
    return m_named.Count();
}

std::shared_ptr<QOpenGLShaderProgram> ShadersPool::GetBuiltInProgram(int index)
{
    // For example, -1 and 10 are refused while 0 and 9 pass. An accepted index can still give an
    // empty pointer, so callers must test the result.
    if (index < 0 || index >= BuiltInProgramCount)
        return nullptr;
    return m_builtIns[index];
}

} // namespace VexaRender
