/*
 * Turns a camera pose and a target pose into the transforms for two guidance arrows. Column-major
 * helpers build one local arrow transform, each pose carries it into the volume, and the inverted
 * camera pose becomes the view. Results depend on the arguments alone; no state is kept between
 * calls.
 */
#include "screens/fusion/guidance/GuidanceArrows.h"

#include <cstddef>

namespace fusionguidance {

namespace {

float& At(Mat4& m, int row, int column) { return m[std::size_t(column * 4 + row)]; }
float At(const Mat4& m, int row, int column) { return m[std::size_t(column * 4 + row)]; }

Mat4 Identity()
{
    Mat4 m{};
    for (int i = 0; i < 4; ++i)
        At(m, i, i) = 1;
    return m;
}

} // namespace

Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(a, r, k) * At(b, k, c);
            At(out, r, c) = sum;
        }
    return out;
}

Mat4 Translation(const Vec3& offset)
{
    Mat4 m = Identity();
    for (int i = 0; i < 3; ++i)
        At(m, i, 3) = offset[std::size_t(i)];
    return m;
}

Mat4 Scaling(const Vec3& scale)
{
    Mat4 m = Identity();
    for (int i = 0; i < 3; ++i)
        At(m, i, i) = scale[std::size_t(i)];
    return m;
}

Mat4 InverseRigid(const Mat4& pose)
{
    // Holds only for a pose without scale or shear, where the transpose is the inverse rotation.
    // The rotation must be filled first because the translation loop reads it back from out. A
    // pure shift of (1, 2, 3) gives (-1, -2, -3).
    Mat4 out = Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            At(out, r, c) = At(pose, c, r);
    for (int r = 0; r < 3; ++r) {
        float sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += At(out, r, k) * At(pose, k, 3);
        At(out, r, 3) = -sum;
    }
    return out;
}

ArrowPlacement PlaceArrows(const ArrowInputs& in)
{
    ArrowPlacement out;
    out.fx = in.fx;
    out.fy = in.fy;
    out.cx = in.cx;
    out.cy = in.cy;
    out.width = in.width;
    out.height = in.height;
    out.view = InverseRigid(in.cameraPose);
    // Scaling acts first, so the offset is not scaled: with scale 0.5 and offset 0.2, a point at 1
    // lands at 0.7.
    const Mat4 arrowLocal = Multiply(Translation(in.arrowOffset), Scaling(in.arrowScale));
    out.secondArrow = Multiply(in.targetPose, arrowLocal);
    out.firstArrow = Multiply(in.cameraPose, arrowLocal);
    out.state = in.holding ? 1 : 0;
    return out;
}

} // namespace fusionguidance
