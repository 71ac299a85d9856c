/*
 * Builds the video program from shader sources in the Qt resources. Build drops the old program,
 * compiles the vertex and fragment stages, links them and keeps only the program. Compile and Link
 * delete their object on failure and return id 0, so the caller cleans up successful stages only.
 * After a failed Build, Program returns 0.
 */
#include "widgets/videowidget/VideoShader.h"

#include "widgets/videowidget/VideoWidgetResources.h"

#include <QFile>

#include <vector>

namespace vexawidgets {

VideoShader::VideoShader()
{
    initializeOpenGLFunctions();
}

VideoShader::~VideoShader() = default;

QString VideoShader::FragmentResource(int planeCount, int pixelFormat)
{
    // The two packed formats ignore the plane count. Otherwise the count alone names the file: 3
    // gives video3plane.frag.
    if (pixelFormat == 8)
        return QStringLiteral(":/vexawidgets/Shaders/video1plane_rgb.frag");
    if (pixelFormat == 9)
        return QStringLiteral(":/vexawidgets/Shaders/video1plane_argb.frag");
    return QStringLiteral(":/vexawidgets/Shaders/video%1plane.frag").arg(planeCount);
}

ShaderStage VideoShader::Compile(GLenum type, const QString& resource)
{
    ShaderStage stage;
    QFile file(resource);
    // A resource that cannot be opened yields the default stage: id 0, no success and an empty
    // log.
    if (!file.open(QIODevice::ReadOnly))
        return stage;
    const QByteArray source = file.readAll();
    stage.id = glCreateShader(type);
    const char* text = source.constData();
    const GLint length = GLint(source.size());
    glShaderSource(stage.id, 1, &text, &length);
    glCompileShader(stage.id);
    GLint status = GL_FALSE;
    glGetShaderiv(stage.id, GL_COMPILE_STATUS, &status);
    GLint logLength = 0;
    glGetShaderiv(stage.id, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        // The extra zero byte guarantees a terminator for the conversion to a string.
        std::vector<char> log(size_t(logLength) + 1, '\0');
        glGetShaderInfoLog(stage.id, logLength, nullptr, log.data());
        stage.log = log.data();
    }
    stage.success = status == GL_TRUE;
    if (!stage.success) {
        glDeleteShader(stage.id);
        stage.id = 0;
    }
    return stage;
}

ShaderStage VideoShader::Link(GLuint vertex, GLuint fragment)
{
    ShaderStage stage;
    stage.id = glCreateProgram();
    glAttachShader(stage.id, vertex);
    glAttachShader(stage.id, fragment);
    glLinkProgram(stage.id);
    GLint status = GL_FALSE;
    glGetProgramiv(stage.id, GL_LINK_STATUS, &status);
    GLint logLength = 0;
    glGetProgramiv(stage.id, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0) {
        std::vector<char> log(size_t(logLength) + 1, '\0');
        glGetProgramInfoLog(stage.id, logLength, nullptr, log.data());
        stage.log = log.data();
    }
    stage.success = status == GL_TRUE;
    if (!stage.success) {
        glUseProgram(0);
        glDeleteProgram(stage.id);
        stage.id = 0;
    }
    return stage;
}

bool VideoShader::Build(int planeCount, int pixelFormat)
{
    InitVideoWidgetResources();
    Delete();
    const ShaderStage vertex = Compile(GL_VERTEX_SHADER, QStringLiteral(":/vexawidgets/Shaders/video.vert"));
    if (!vertex.success)
        return false;
    const ShaderStage fragment = Compile(GL_FRAGMENT_SHADER, FragmentResource(planeCount, pixelFormat));
    if (!fragment.success) {
        // The vertex stage already succeeded, so it is freed here.
        glDeleteShader(vertex.id);
        return false;
    }
    const ShaderStage program = Link(vertex.id, fragment.id);
    // A linked program keeps its attached shaders alive; they go away with it. After a failed link
    // the program is already gone and they are freed at once.
    glDeleteShader(vertex.id);
    glDeleteShader(fragment.id);
    if (!program.success)
        return false;
    m_program = program.id;
    return true;
}

void VideoShader::Delete()
{
    if (m_program == 0)
        return;
    // GL only marks a program for deletion while it is current, so it is deselected first.
    glUseProgram(0);
    glDeleteProgram(m_program);
    m_program = 0;
}

} // namespace vexawidgets
