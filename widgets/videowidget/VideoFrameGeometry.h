#pragma once

#include <QOpenGLFunctions_3_3_Core>

namespace vexawidgets {

// The quad over the whole clip space, with one vertex array per quarter
// turn of the texture coordinates. Needs the widget's context current.
class VideoFrameGeometry : public QOpenGLFunctions_3_3_Core
{
public:
    VideoFrameGeometry();

    // Builds the buffer and the four arrays against the program's inputs.
    void Setup(GLuint program);
    void Delete();
    // Orientation 0..3: quarter turns counter-clockwise.
    void Draw(int orientation);

private:
    GLuint m_buffer = 0;
    GLuint m_arrays[4] = {0, 0, 0, 0};
};

} // namespace vexawidgets
