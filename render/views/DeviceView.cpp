/*
 * Draws one device's images on a full-screen quad by choosing a program and binding the updater's
 * textures to the quad's single part. SetDisplayKind does that work: the target-size and mask-mode
 * setters store their value and run it again, and UpdateTexture queues it for the render thread
 * after a texture was recreated. It needs a living device and a camera view, so Attach has to come
 * before SetDevice. Gradient range, crop and mask colour reach the programs through the part's
 * material, where the gradient and the mask display share params[0].
 */
#include "render/views/DeviceView.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "render/core/IRenderManager.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/multiview/View.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/texture/RenderViewTexture.h"
#include "render/texturepool/TexturePool.h"

#include <QOpenGLTexture>

using namespace VexaRender;

namespace {

constexpr int kGradientTexture = 0; // the pool's red-to-magenta gradient

// Intel camera models.
constexpr int kF200 = 0;
constexpr int kR200 = 1;
constexpr int kSR300 = 2;

// Device kinds whose gradient range follows the camera.
constexpr int kIntelKind = 9;
constexpr int kNetIntelKind = 10;
constexpr int kRecordedIntelKind = 11;

} // namespace

// The quad has to exist before ApplyGradient, which writes into its material.
DeviceView::DeviceView(IRenderManager* manager, DeviceUpdater* updater)
    : RenderView(manager)
    , m_updater(updater)
{
    m_kind = DeviceViewKind;
    CreateFullScreenObject();
    ApplyGradient();
}

DeviceView::~DeviceView() = default;

// The gradient range is chosen before the kind is shown, so the first binding already uses it. An
// expired device is stored, but the picture stays as it was.
void DeviceView::SetDevice(std::weak_ptr<IRecDevice> device, int kind)
{
    m_device = std::move(device);
    if (m_device.expired())
        return;
    ConfigureGradientForDevice();
    SetDisplayKind(kind);
}

// From here on the view's aspect comes from the target instead of the bound texture, since nothing
// clears m_fixedSize again.
void DeviceView::SetTargetSize(int width, int height)
{
    m_targetWidth = width;
    m_targetHeight = height;
    m_fixedSize = true;
    SetDisplayKind(m_displayKind);
}

// Only the combined display looks at the flag; under the other kinds it is kept until that display
// is chosen.
void DeviceView::SetMaskMode(bool on)
{
    m_maskMode = on;
    SetDisplayKind(m_displayKind);
}

void DeviceView::SetMask(const std::uint8_t* data, int width, int height)
{
    // An empty size is ignored, so the previous mask stays in place.
    if (width <= 0 || height <= 0)
        return;
    if (!m_maskTexture)
        m_maskTexture = std::make_shared<RenderViewTexture>(m_manager);
    // The format is set up again only when the size changes; a mask of the same size just has its
    // bytes replaced.
    if (m_maskTexture->Width() != width || m_maskTexture->Height() != height) {
        const TextureFormat& mask = textureformat::Mask8;
        m_maskTexture->SetupFormat(width, height, mask.internalFormat, mask.pixelFormat, mask.pixelType);
        // The texture is made by a queued task: bind it once it exists.
        UpdateTexture(ColorTexture, m_device);
    }
    // The rows must follow each other without padding: a 640 x 480 mask reads 307200 bytes.
    if (data)
        m_maskTexture->SetData(data, width * height, false);
}

void DeviceView::SetGradientParams(float minGradient, float maxGradient, float strength, float colorDim)
{
    m_minGradient = minGradient;
    m_maxGradient = maxGradient;
    m_gradientStrength = strength;
    m_colorDim = colorDim;
    ApplyGradient();
}

void DeviceView::UpdateTexture(int kind, std::weak_ptr<IRecDevice> device)
{
    std::shared_ptr<IRecDevice> given = device.lock();
    std::shared_ptr<IRecDevice> own = m_device.lock();
    // Two expired devices would both lock to null and compare equal, hence the separate null
    // checks.
    if (!given || !own || given != own || kind == FusionTexture)
        return;
    // The display kind is read when the task runs, so a kind chosen after queuing is the one that
    // gets bound.
    PostToRenderThread([](RenderView& view) {
        auto& self = static_cast<DeviceView&>(view);
        self.SetDisplayKind(self.m_displayKind);
    });
}

void DeviceView::ApplyGradient()
{
    IRenderPart* part = m_renderObject ? m_renderObject->GetPart(0) : nullptr;
    if (!part)
        return;
    float* params0 = part->GetMaterial().params[0];
    params0[0] = m_minGradient;
    params0[1] = m_maxGradient;
    params0[2] = m_gradientStrength;
    params0[3] = m_colorDim;
}

// Overwrites the range only for the models and kinds listed here. Any other camera keeps the
// current values, including those given to SetGradientParams.
void DeviceView::ConfigureGradientForDevice()
{
    std::shared_ptr<IRecDevice> device = m_device.lock();
    const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
    if (!info)
        return;
    const int kind = info->Kind();
    if (kind == kIntelKind || kind == kRecordedIntelKind) {
        const int model = device->GetCameraModel();
        if (model == kF200 || model == kSR300) {
            m_minGradient = 0.4f;
            m_maxGradient = 0.8f;
        } else if (model == kR200) {
            m_minGradient = 0.8f;
            m_maxGradient = 3.0f;
        }
    } else if (kind == kNetIntelKind) {
        // This kind gets the long range without being asked for its camera model.
        m_minGradient = 0.8f;
        m_maxGradient = 3.0f;
    }
    ApplyGradient();
}

void DeviceView::SetDisplayKind(int kind)
{
    std::shared_ptr<IRecDevice> device = m_device.lock();
    // Leaving before the assignment means a kind requested without a living device or camera view
    // is not remembered.
    if (!device || !m_view)
        return;
    m_displayKind = kind;
    IRenderPart* part = m_renderObject ? m_renderObject->GetPart(0) : nullptr;
    if (!part || !m_updater)
        return;
    // Any of these can still be null while the updater has not made the texture. The program is
    // switched all the same, and the affected slots keep their old binding until UpdateTexture
    // leads back here.
    std::shared_ptr<QOpenGLTexture> colour = m_updater->GetColorTexture(device);
    std::shared_ptr<QOpenGLTexture> depth = m_updater->GetDepthTexture(device);
    std::shared_ptr<QOpenGLTexture> map = m_updater->GetMapTexture(device);
    IShadersPool* shaders = m_manager ? m_manager->GetShadersPool() : nullptr;
    ITexturePool* textures = m_manager ? m_manager->GetTexturePool() : nullptr;
    auto useProgram = [&](int index) {
        if (shaders)
            part->SetShader(shaders->GetBuiltInProgram(index));
    };
    auto gradient = [&] { return textures ? textures->GetBuiltInTexture(kGradientTexture) : nullptr; };
    auto sizeFrom = [&](const std::shared_ptr<QOpenGLTexture>& texture) {
        if (!m_fixedSize)
            m_view->SetAspectRatio(texture->width(), texture->height());
    };

    // Cropping to a fixed size: the texture is scaled about its centre so the
    // target's aspect is filled.
    float* params1 = part->GetMaterial().params[1];
    // Cleared on each call so that no crop factors outlast the state they were computed for.
    params1[0] = params1[1] = params1[2] = params1[3] = 0.0f;
    if (m_fixedSize && m_targetWidth != 0 && m_targetHeight != 0) {
        m_view->SetAspectRatio(m_targetWidth, m_targetHeight);
        if (colour && colour->height() > 0) {
            // The factors are the share of the image's width and height that stays visible. A 1920
            // x 1080 image (f = 1.78) in a square target (g = 1) gives 0.5625 and 1, which is the
            // middle 1080 columns at full height; a target wider than the image cuts rows instead.
            const float f = float(colour->width()) / float(colour->height());
            const float g = float(m_targetWidth) / float(m_targetHeight);
            params1[0] = g > f ? 1.0f : g / f;
            params1[1] = g > f ? f / g : 1.0f;
            params1[2] = 1.0f;
        }
    }

    switch (m_displayKind) {
    case ColorDisplay:
        useProgram(FullscreenTextureProgram);
        if (colour) {
            sizeFrom(colour);
            part->SetTexture(0, colour);
        }
        break;
    case DepthDisplay:
        useProgram(FullscreenDepthGradientProgram);
        ApplyGradient(); // the mask display borrows params0
        if (depth) {
            sizeFrom(depth);
            part->SetTexture(0, depth);
        }
        part->SetTexture(1, gradient());
        break;
    case CombinedDisplay:
        if (m_maskMode) {
            useProgram(FullscreenVolumeSelectionProgram);
            std::shared_ptr<QOpenGLTexture> mask = m_maskTexture ? m_maskTexture->GetTexture() : nullptr;
            // Changing the mask's filters and wrap mode issues OpenGL calls, so the context must
            // be current first.
            if (colour && mask && m_manager && m_manager->MakeCurrent()) {
                sizeFrom(colour);
                part->SetTexture(0, colour);
                // Nearest filtering keeps the mask bytes as they are instead of blending selected
                // and unselected neighbours.
                mask->setMinMagFilters(QOpenGLTexture::Nearest, QOpenGLTexture::Nearest);
                mask->setWrapMode(QOpenGLTexture::ClampToEdge);
                part->SetTexture(1, mask);
            }
            Material& material = part->GetMaterial();
            // Opaque green for the selection. Of params[0], slots 0, 2 and 3 are overwritten,
            // while slot 1 still holds the gradient's maximum.
            material.diffuse[0] = 0.0f;
            material.diffuse[1] = 1.0f;
            material.diffuse[2] = 0.0f;
            material.diffuse[3] = 1.0f;
            material.params[0][0] = 0.25f;
            material.params[0][2] = 0.0f;
            material.params[0][3] = 0.0f;
        } else {
            useProgram(FullscreenColorDepthProgram);
            // The mask display overwrites the gradient's parameters: restore
            // them, or leaving mask mode would show no gradient and black
            // invalid pixels.
            ApplyGradient();
            // Bound only as a complete set, so colour is not combined with a depth or map texture
            // left from an earlier binding. The gradient sits in slot 2 here but in slot 1 for the
            // depth display.
            if (colour && depth && map) {
                sizeFrom(colour);
                part->SetTexture(0, colour);
                part->SetTexture(1, depth);
                part->SetTexture(3, map);
            }
            part->SetTexture(2, gradient());
        }
        break;
    default:
        break;
    }
}
