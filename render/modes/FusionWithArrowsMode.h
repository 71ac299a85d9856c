#pragma once

#include "render/modes/FusionRenderMode.h"

#include <QMatrix4x4>
#include <QVector4D>

#include <cstdint>
#include <memory>

namespace VexaRender {
class IRenderObject;
class IScene;
} // namespace VexaRender

// The fusion picture with two 3D arrows over it that tell the operator
// which way to turn (render mode 9): orange and blue, or both green. The
// fusion scan screen drives them from the fusion's camera. GUI thread only.
class FusionWithArrowsMode : public FusionRenderMode
{
public:
    using FusionRenderMode::FusionRenderMode;

    // The fusion view, then the arrows in its scene.
    void Init() override;
    // Nothing without a view.
    void BuildArrows();

    // 0: first arrow orange, second blue; 1: both green. Stored even before
    // the arrows exist.
    void SetArrowState(std::uint8_t state);
    std::uint8_t GetArrowState() const { return m_arrowState; }
    // The camera of the fusion picture, depth from near to far.
    void SetArrowProjection(float fx, float fy, float cx, float cy, float width, float height, float nearPlane,
                            float farPlane);
    // Nothing before the arrows exist.
    void SetFirstArrowTransform(const QMatrix4x4& transform);
    void SetSecondArrowTransform(const QMatrix4x4& transform);
    void SetArrowViewMatrix(const QMatrix4x4& view);

    // Columns (2fx/W, 0, 0, 0), (0, -2fy/H, 0, 0),
    // (2cx/W - 1, 1 - 2(H - cy)/H, (n + f)/(f - n), 1), (0, 0, -2nf/(f - n), 0).
    static QMatrix4x4 ArrowProjection(float fx, float fy, float cx, float cy, float width, float height,
                                      float nearPlane, float farPlane);

    std::shared_ptr<VexaRender::IRenderObject> GetArrows() const { return m_arrows; }

    static const QVector4D kOrange;
    static const QVector4D kBlue;
    static const QVector4D kGreen;

private:
    std::shared_ptr<VexaRender::IScene> FirstScene() const;

    std::shared_ptr<VexaRender::IRenderObject> m_arrows;
    std::uint8_t m_arrowState = 0;
};
