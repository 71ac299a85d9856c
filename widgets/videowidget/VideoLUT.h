#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>

namespace vexawidgets {

// The colour table as a 256 x 256 x 256 RGB 3D texture, Y varying fastest.
// Needs the widget's context current.
class VideoLUT : public QOpenGLFunctions_3_3_Core
{
public:
    VideoLUT();

    // Creates the texture's storage; Upload fills it.
    void Create();
    void Delete();
    // Copies 256 * 256 * 256 * 3 bytes.
    void Upload(const uint8_t* table);
    GLuint Texture() const { return m_texture; }

private:
    GLuint m_texture = 0;
};

} // namespace vexawidgets
