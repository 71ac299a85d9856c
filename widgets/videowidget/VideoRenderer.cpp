/*
 * Draws a frame by checking its layout, rebuilding the GL objects if needed, uploading the planes
 * and drawing the quad with the matching program. Planes use texture units from 0 up, and the
 * colour table takes the unit after them. The setters only store values and mark them dirty; the
 * GL work waits for Draw, or for UploadLut in the case of the table. InitializeFunctions must
 * succeed first, or Init and Draw do nothing.
 */
#include "widgets/videowidget/VideoRenderer.h"

#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "widgets/videowidget/VideoFrameGeometry.h"
#include "widgets/videowidget/VideoLUT.h"
#include "widgets/videowidget/VideoShader.h"
#include "widgets/videowidget/VideoTexture.h"

#include <QByteArray>

#include <utility>

namespace vexawidgets {

namespace {

bool IsPacked(int pixelFormat)
{
    return pixelFormat == vvideo::FrameFormatKind::Rgb24 || pixelFormat == vvideo::FrameFormatKind::Argb;
}

// Packed formats each have their own program. The others share kind 0 and are told apart by plane
// count, so a change from Yuv420 to Yuv422 keeps the program.
int ProgramKind(int pixelFormat)
{
    return IsPacked(pixelFormat) ? pixelFormat : 0;
}

} // namespace

// Defined here, where the held types are complete: the header only declares them, and unique_ptr
// needs the full type to destroy them.
VideoRenderer::VideoRenderer() = default;

// Deletes no GL objects; Release has to run before, with the context current.
VideoRenderer::~VideoRenderer() = default;

bool VideoRenderer::InitializeFunctions()
{
    m_functionsReady = initializeOpenGLFunctions();
    return m_functionsReady;
}

bool VideoRenderer::Init(int planeCount, int pixelFormat)
{
    if (!m_functionsReady)
        return false;
    auto shader = std::make_unique<VideoShader>();
    // The shader is built in a local, so a failure leaves the members as they were and the next
    // Draw tries again.
    if (!shader->Build(planeCount, pixelFormat))
        return false;
    m_shader = std::move(shader);
    m_geometry = std::make_unique<VideoFrameGeometry>();
    m_geometry->Setup(m_shader->Program());
    m_texture = std::make_unique<VideoTexture>();
    m_texture->Create();
    if (IsPacked(pixelFormat)) {
        // A packed program has no table to upload. Left set, the flag would make Reinit rebuild
        // everything on each draw.
        m_tableDirty = false;
    } else {
        m_table = std::make_unique<VideoLUT>();
        m_table->Create();
        m_tableDirty = true;
    }
    m_planeCount = planeCount;
    m_programKind = ProgramKind(pixelFormat);
    m_initialized = true;
    // The scale matrix is a uniform of the program, so a new program needs it set again.
    m_transformationDirty = true;
    ++m_buildCount;
    return true;
}

void VideoRenderer::Release()
{
    if (!m_initialized)
        return;
    m_shader->Delete();
    m_geometry->Delete();
    m_texture->Delete();
    if (m_table)
        m_table->Delete();
    m_shader.reset();
    m_geometry.reset();
    m_texture.reset();
    m_table.reset();
    m_initialized = false;
    m_transformationDirty = true;
}

bool VideoRenderer::Reinit(int planeCount, int pixelFormat)
{
    // A dirty table forces a rebuild as well as a changed layout. After SetLutSource the next Draw
    // therefore builds new objects, unless UploadLut has cleared the flag first.
    if (m_initialized && planeCount == m_planeCount && !m_tableDirty && ProgramKind(pixelFormat) == m_programKind)
        return true;
    Release();
    return Init(planeCount, pixelFormat);
}

void VideoRenderer::SetVideoInfo(vvideo::SharedVideoInfo info)
{
    m_videoInfo = std::move(info);
    // The second modulo brings negative turns into 0..3: -1 becomes 3. Null info leaves the
    // orientation unchanged.
    if (m_videoInfo)
        m_orientation = ((m_videoInfo->GetRotation() % 4) + 4) % 4;
    m_transformationDirty = true;
}

void VideoRenderer::SetLutSource(vvideo::SharedVideoFrameConverter converter)
{
    m_tableSource = std::move(converter);
    m_tableDirty = true;
}

void VideoRenderer::SetOrientation(int orientation)
{
    m_orientation = ((orientation % 4) + 4) % 4;
    m_transformationDirty = true;
}

void VideoRenderer::SetViewportSize(int width, int height)
{
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_transformationDirty = true;
}

void VideoRenderer::UpdateTransformation(const vvideo::IVideoFrame& frame)
{
    // Without video info the frame's own size gives the aspect; frames may
    // change size then, so it is worked out every time.
    if (!m_transformationDirty && m_videoInfo)
        return;
    const float videoWidth = float(m_videoInfo ? m_videoInfo->GetWidth() : frame.GetWidth());
    const float videoHeight = float(m_videoInfo ? m_videoInfo->GetHeight() : frame.GetHeight());
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    // With a zero size the scales stay at 1, which also avoids dividing by zero.
    if (videoWidth > 0 && videoHeight > 0 && m_viewportWidth > 0 && m_viewportHeight > 0) {
        float aspect = videoWidth / videoHeight;
        if (m_orientation == 1 || m_orientation == 3)
            aspect = 1.0f / aspect;
        const float viewAspect = float(m_viewportWidth) / float(m_viewportHeight);
        // The quad is shrunk along one axis only. A 1920 x 1080 video in an 800 x 600 viewport has
        // aspect 1.78 against 1.33, so y scales to 450 / 600 = 0.75. Turned by a quarter its
        // aspect is 0.5625, and x scales to 337.5 / 800, about 0.42.
        if (aspect > viewAspect)
            m_scaleY = (float(m_viewportWidth) / aspect) / float(m_viewportHeight);
        else
            m_scaleX = float(m_viewportHeight) * aspect / float(m_viewportWidth);
    }
    // Column-major.
    const GLfloat matrix[16] = {m_scaleX, 0, 0, 0, 0, m_scaleY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Writes to the program in use, so Draw selects the program before calling this.
    glUniformMatrix4fv(glGetUniformLocation(m_shader->Program(), "transformation"), 1, GL_FALSE, matrix);
    m_transformationDirty = false;
}

void VideoRenderer::BindLut()
{
    if (!m_table || !m_tableSource)
        return;
    // With three planes on units 0 to 2 the table goes to unit 3 and the sampler "slot3". The unit
    // is selected before the upload because Upload binds the texture too.
    glActiveTexture(GLenum(GL_TEXTURE0 + m_planeCount));
    if (m_tableDirty) {
        m_table->Upload(m_tableSource->GetLutData());
        m_tableDirty = false;
    }
    glBindTexture(GL_TEXTURE_3D, m_table->Texture());
    const QByteArray sampler = QByteArray("slot") + QByteArray::number(m_planeCount);
    glUniform1i(glGetUniformLocation(m_shader->Program(), sampler.constData()), m_planeCount);
}

void VideoRenderer::UploadLut()
{
    // Before the first build there is no table texture; the dirty flag stays set and Draw uploads
    // later.
    if (!m_initialized)
        return;
    // The sampler is a uniform of the program: it must be in use.
    glUseProgram(m_shader->Program());
    BindLut();
    glUseProgram(0);
}

void VideoRenderer::Draw(const vvideo::SharedVideoFrame& frame)
{
    if (!frame || !m_tableSource || !m_functionsReady)
        return;
    const int planeCount = frame->GetPlaneCount();
    const int pixelFormat = frame->GetFormatKind();
    // Checked before Reinit, so a frame that cannot be uploaded does not tear down the objects in
    // place.
    if (PlaneTextureLayouts(frame->GetWidth(), frame->GetHeight(), planeCount, pixelFormat).empty())
        return;
    if (!Reinit(planeCount, pixelFormat))
        return;

    glUseProgram(m_shader->Program());
    UpdateTransformation(*frame);
    // Update binds textures on whichever unit is active, so the planes get their own units only
    // afterwards.
    m_texture->Update(*frame);
    for (int i = 0; i < planeCount; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, m_texture->Texture(i));
        const QByteArray sampler = QByteArray("slot") + QByteArray::number(i);
        glUniform1i(glGetUniformLocation(m_shader->Program(), sampler.constData()), i);
    }
    if (!IsPacked(pixelFormat))
        BindLut();
    m_geometry->Draw(m_orientation);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace vexawidgets
