/*
 * Holds a full-screen quad in one static buffer, with one vertex array for each of the four
 * rotations. Setup records the attribute layout once, so Draw only has to pick an array and issue
 * six vertices. Setup must run before Draw and needs a linked program, because it asks that
 * program for its input locations.
 */
#include "widgets/videowidget/VideoFrameGeometry.h"

#include <cstdint>

namespace vexawidgets {

namespace {

// Six positions (two triangles), then four sets of six texture coordinates:
// upright with the first image row at the top, a quarter turn
// counter-clockwise, a half turn, a quarter turn clockwise.
const GLfloat Vertices[72] = {
    -1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, -1, 1, 0, 1, 1, -1, 0, 1, 1, 1, 0, 1,
    0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0,
    0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1,
    1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1,
    1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0,
};

} // namespace

VideoFrameGeometry::VideoFrameGeometry()
{
    initializeOpenGLFunctions();
}

void VideoFrameGeometry::Setup(GLuint program)
{
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vertices), Vertices, GL_STATIC_DRAW);
    glGenVertexArrays(4, m_arrays);
    const GLint position = glGetAttribLocation(program, "inputPos");
    const GLint uv = glGetAttribLocation(program, "inputUV");
    for (int k = 0; k < 4; ++k) {
        glBindVertexArray(m_arrays[k]);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // The location is -1 when the program has no such active input; cast to GLuint it would be
        // an invalid index.
        if (position >= 0) {
            glVertexAttribPointer(GLuint(position), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(GLuint(position));
        }
        if (uv >= 0) {
            // The positions take 6 * 4 = 24 floats and each coordinate set 6 * 2 = 12, so k = 2
            // starts at float 48, byte 192.
            const uintptr_t offset = uintptr_t(24 + 12 * k) * sizeof(GLfloat);
            glVertexAttribPointer(GLuint(uv), 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
            glEnableVertexAttribArray(GLuint(uv));
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VideoFrameGeometry::Delete()
{
    if (m_buffer != 0)
        glDeleteBuffers(1, &m_buffer);
    // The four names are generated in one call, so the first one stands for them all.
    if (m_arrays[0] != 0)
        glDeleteVertexArrays(4, m_arrays);
    m_buffer = 0;
    for (GLuint& array : m_arrays)
        array = 0;
}

void VideoFrameGeometry::Draw(int orientation)
{
    // The mask keeps the index within the array: 5 becomes 1 and -1 becomes 3.
    glBindVertexArray(m_arrays[orientation & 3]);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

} // namespace vexawidgets
