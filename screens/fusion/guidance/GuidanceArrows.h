#pragma once

#include <array>

namespace fusionguidance {

// 4x4 matrices column by column, acting on column vectors.
using Mat4 = std::array<float, 16>;
using Vec3 = std::array<float, 3>;

Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 Translation(const Vec3& offset);
Mat4 Scaling(const Vec3& scale);
// The inverse of a rigid pose: rotation transposed, translation minus the
// transposed rotation times the translation.
Mat4 InverseRigid(const Mat4& pose);

// What the hand-held scan's two arrows are drawn from on a render pass.
struct ArrowInputs
{
    float fx = 0, fy = 0, cx = 0, cy = 0; // the tracker's depth lens
    float width = 0, height = 0;           // the depth image
    Mat4 cameraPose{};                     // camera to volume
    Mat4 targetPose{};                     // the grabber's next target
    Vec3 arrowOffset{};
    Vec3 arrowScale{};
    bool holding = false;
};

// How the arrows are shown: the projection of the depth camera (near 0.1 m,
// far 10 m), the view from the current camera, the first arrow at the
// camera, the second at the target, and 1 (both in the hold colour) while
// the grabber holds.
struct ArrowPlacement
{
    float fx = 0, fy = 0, cx = 0, cy = 0, width = 0, height = 0;
    float nearPlane = 0.1f, farPlane = 10.0f;
    Mat4 view{};
    Mat4 firstArrow{};
    Mat4 secondArrow{};
    int state = 0;
};

ArrowPlacement PlaceArrows(const ArrowInputs& in);

} // namespace fusionguidance
