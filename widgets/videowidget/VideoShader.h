#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <string>

namespace vexawidgets {

// The result of one compile or link step.
struct ShaderStage
{
    GLuint id = 0;
    bool success = false;
    std::string log;
};

// The video program: the shared vertex shader and the fragment shader for
// a frame layout. Needs the widget's context current.
class VideoShader : public QOpenGLFunctions_3_3_Core
{
public:
    VideoShader();
    ~VideoShader();

    // The fragment shader for the layout: packed BGR (8), packed ARGB (9),
    // else one for the plane count.
    static QString FragmentResource(int planeCount, int pixelFormat);

    // False when a shader does not compile or the program does not link;
    // the logs are kept in the stages only.
    bool Build(int planeCount, int pixelFormat);
    void Delete();
    GLuint Program() const { return m_program; }

private:
    ShaderStage Compile(GLenum type, const QString& resource);
    ShaderStage Link(GLuint vertex, GLuint fragment);

    GLuint m_program = 0;
};

} // namespace vexawidgets
