// Texturing: where the mesh positions land in every view, and which of them
// each view sees (a depth render of the mesh per view).
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "Sources/Mesh/Fusion/OcclusionShotsAhead.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"
#include "Sources/TextureInpaint/TextureInpaint.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <limits>

using vmesh::Float2;
using vmesh::Float3;
using fusionmath::Apply;
using fusionmath::Multiply;
using fusionmath::CornerPositionIndex;

namespace {

// Fills m_vertexProjections, which holds one record per mesh position in each view, in two steps.
// ProjectViews writes a record's camera point, uv and inImage flag; OccludeViews then renders the
// faces that are not deleted and sets the occluded flag of their corners. OccludeViews must come
// second, because it handles no more views than there are record lists and a rebuild in
// ProjectViews replaces the records. The renders and their point tests work on the coordinates
// from ProjectCornersToDevice, not on uv. When the preset asks for inpainting, each view's pixels
// also pass through InpaintShot just before that view's test.
constexpr int kModeStages = 2;
constexpr int kDeviceCoordinates = 2;
constexpr int kUndistortIterations = 100;

// Both ends are inclusive. The {-1, -1} that marks a missing projection fails here, and so does
// NaN, since every comparison with it is false.
bool InUnitSquare(const Float2& uv) { return uv.u >= 0.0f && uv.u <= 1.0f && uv.v >= 0.0f && uv.v <= 1.0f; }

// Where the occluder drew a surface: 255, elsewhere 0 (rows from the top,
// as the shot's).
cv::Mat CoverageMask(const DepthOccluding& occluder, int width, int height)
{
    cv::Mat mask(height, width, CV_8UC1, cv::Scalar(0));
    // On a size mismatch the mask stays all zero, so DepthAt is not asked for pixels of a
    // differently sized image.
    if (occluder.Width() != width || occluder.Height() != height)
        return mask;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (occluder.DepthAt(x, y) != 0.0f)
                mask.at<uint8_t>(y, x) = 255;
    return mask;
}

} // namespace

float TextureMapper::TopY(const std::vector<Float3>& positions)
{
    float top = std::numeric_limits<float>::min();
    for (const Float3& p : positions)
        top = std::max(top, p.y);
    // The margin works with the strict comparison in OccludeViews: with a highest y of 1.80 the
    // result is 1.79, and a face with a corner at 1.79 or above is not a lower one.
    return top - 0.01f;
}

// Lays a 3 x 3 grid around uv, with k = (dx + 1) * 3 + (dy + 1), so out[4] is uv itself. Step 2
// moves the neighbours by 0.0008 in u and about 0.00114 in v; step 0 puts all nine on uv. A
// candidate outside the image keeps its slot as {-1, -1}, so the index still tells the direction.
void TextureMapper::ShiftCandidates(const Float2& uv, int step, Float2 out[9])
{
    const float s = static_cast<float>(step);
    const float du = s * 0.0004f;
    const float dv = s * 0.000571428565f;
    int k = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy, ++k) {
            const Float2 candidate{uv.u + static_cast<float>(dx) * du, uv.v + static_cast<float>(dy) * dv};
            out[k] = InUnitSquare(candidate) ? candidate : Float2{-1.0f, -1.0f};
        }
}

// The order of the tests matters: device 0 is asked only once the count shows that there is one.
// Its answer stands for the whole run, whatever other devices there are.
bool TextureMapper::UsesDevicePath() const
{
    return m_fusion.GetKind() == OrbFusion::kLive && m_fusion.GetDeviceCount() > 0
        && m_fusion.DeviceUsesMapperProjection(0) != 0;
}

// Returns true only with a uv inside the unit square; on every failure uv is {-1, -1}. The view
// indexes FirstShots unchecked, so the caller must keep it in range.
bool TextureMapper::ProjectCameraPoint(int view, const Float3& point, bool device, Float2& uv) const
{
    uv = {-1.0f, -1.0f};
    // Written as a negation so that a NaN depth is refused along with points at or behind the
    // camera, before the division by z.
    if (!(point.z > 0.0f))
        return false;
    const FusionShot& shot = m_fusion.FirstShots()[static_cast<size_t>(view)];
    const StreamCameraParams colour = shot.ColourCamera();
    const StreamCameraParams depth = shot.DepthCamera();
    const int width = shot.Width() > 0 ? shot.Width() : colour.width;
    const int height = shot.Height() > 0 ? shot.Height() : colour.height;
    if (width <= 0 || height <= 0)
        return false;
    // The projection routines take a depth pixel with its depth, not a camera point, so the point
    // first goes through the depth camera's focal lengths and centre.
    float triple[3] = {point.x / point.z * depth.fx + depth.cx, point.y / point.z * depth.fy + depth.cy, point.z};
    float pixel[2] = {-1.0f, -1.0f};
    if (m_modelProjection) {
        if (colour.fx == 0.0f)
            return false;
        if (device)
            ProjectPointsToPixelsWithModelPinhole(triple, 1, pixel, colour, depth);
        else
            ProjectPointsToPixelsWithModel(triple, 1, pixel, colour, depth);
    } else {
        triple[2] *= 1000.0f; // the depth routes take millimetres
        if (device)
            ProjectPointsToPixelsPinhole(triple, 1, pixel, colour, depth);
        else
            ProjectPointsToPixels(triple, 1, pixel, colour, depth);
    }
    // The pixel starts at -1, so one that was never written is refused here too, as is NaN.
    if (!(pixel[0] >= 0.0f && pixel[1] >= 0.0f))
        return false;
    const Float2 normalised{pixel[0] / static_cast<float>(width), pixel[1] / static_cast<float>(height)};
    if (!InUnitSquare(normalised))
        return false;
    // Pixel rows run from the top but v runs from the bottom. In a 640 x 480 shot pixel (320, 120)
    // normalises to (0.5, 0.25) and gives uv (0.5, 0.75).
    uv = {normalised.u, 1.0f - normalised.v};
    return true;
}

void TextureMapper::ProjectViews(int shiftStep)
{
    const OrbMesh& mesh = *m_fusion.GetMesh();
    const int views = ViewCount();
    const size_t positions = mesh.Positions().size();
    const bool staged = m_mode == kModeStages;
    // Later stages keep the projections of stage 0 and only lay new shift candidates around them.
    // A changed number of views forces a rebuild, as the old lists would no longer match the
    // shots.
    const bool rebuild = !staged || m_stageIndex == 0 || m_vertexProjections.size() != static_cast<size_t>(views);
    if (rebuild) {
        // Assigning fresh records also drops the occluded flags of an earlier run.
        m_vertexProjections.assign(static_cast<size_t>(views), std::vector<VertexProjection>(positions));
        m_faceViews.assign(static_cast<size_t>(views), std::vector<FaceView>(mesh.Faces().size()));
    }
    // Each view writes its own records from its own shot: views go to the
    // pool's threads. The device is asked once, here.
    const bool device = UsesDevicePath();
    const auto project = [&](size_t first, size_t end) {
        for (size_t v = first; v < end; ++v) {
            const std::array<float, 16> pose = m_fusion.FirstShots()[v].Pose();
            std::vector<VertexProjection>& records = m_vertexProjections[v];
            for (size_t p = 0; p < positions; ++p) {
                VertexProjection& r = records[p];
                if (rebuild) {
                    r.cameraPoint = Apply(pose, mesh.Positions()[p]);
                    r.inImage = ProjectCameraPoint(static_cast<int>(v), r.cameraPoint, device, r.uv);
                }
                // Shift candidates belong to the staged mode only, and a negative step asks for
                // none.
                if (!staged || shiftStep < 0)
                    continue;
                // The stored uv decides again, not the old flag, because without a rebuild the
                // record comes from an earlier stage. In the other branch shiftedUV is left as it
                // was, so inImage has to be read first.
                if (InUnitSquare(r.uv)) {
                    r.inImage = true;
                    ShiftCandidates(r.uv, shiftStep, r.shiftedUV);
                } else {
                    r.uv = {-1.0f, -1.0f};
                    r.inImage = false;
                }
            }
        }
    };
    vexathread::MeshWorkers().ParallelFor(static_cast<size_t>(std::max(0, views)), 1, project);
}

// Takes x, y, z per corner and writes three floats per corner in the same order, so corner i stays
// at 3 * i in both lists.
void TextureMapper::ProjectCornersToDevice(int view,
                                           const std::vector<float> &corners,
                                           std::vector<float> &out) const {
  std::array<float, 16> pose{}, stream{};
  m_fusion.GetShotTransforms(view, pose, stream);
  const FusionShot &shot = m_fusion.FirstShots()[static_cast<size_t>(view)];
  const StreamCameraParams colour = shot.ColourCamera();
  const int count = static_cast<int>(corners.size() / 3);
  out.assign(corners.size(), 0.0f);
  if (UsesDevicePath()) {
    // Nothing has to happen between the two transforms on this path, so they are folded into one
    // matrix. The path below cannot do that: its undistortion sits between pose and stream.
    const std::array<float, 16> both = Multiply(stream, pose);
    TransformAndProjectPoints(
        corners.data(), count, out.data(), both.data(), kDeviceCoordinates,
        colour.width, colour.height, colour.fx, colour.fy, colour.cx, colour.cy,
        colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
    return;
  }
  const StreamCameraParams depth = shot.DepthCamera();
  std::vector<float> undistorted(corners.size(), 0.0f);
  for (int i = 0; i < count; ++i) {
    const Float3 c =
        Apply(pose, {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    // Undistortion works on depth pixels, so the camera point is projected with the depth
    // intrinsics first; z goes along as the third value.
    const float pixel[3] = {c.x / c.z * depth.fx + depth.cx,
                            c.y / c.z * depth.fy + depth.cy, c.z};
    UndistortPoint(pixel, &undistorted[static_cast<size_t>(3 * i)], depth.fx,
                   depth.fy, depth.cx, depth.cy, kUndistortIterations, depth.k1,
                   depth.k2, depth.p1, depth.p2, depth.k3);
  }
  TransformAndProjectPoints(
      undistorted.data(), count, out.data(), stream.data(), kDeviceCoordinates,
      colour.width, colour.height, colour.fx, colour.fy, colour.cx, colour.cy,
      colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
}

void TextureMapper::OccludeViews(const std::function<bool()>* sideWork)
{
    const OrbMesh& mesh = *m_fusion.GetMesh();
    // Bounded by the record lists as well, because markOccluded indexes m_vertexProjections by
    // view.
    const int views = std::min(ViewCount(), static_cast<int>(m_vertexProjections.size()));
    if (views <= 0)
        return;
    const bool inpaint = m_preset && m_preset->UseInpaint;
    std::vector<size_t> faces;
    std::vector<float> corners;
    std::vector<float> lowerCorners;
    const float topY = inpaint ? TopY(mesh.Positions()) : 0.0f;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        Float3 p[3];
        bool lower = true;
        for (int c = 0; c < 3; ++c) {
            const int32_t index = CornerPositionIndex(mesh, f, c);
            // A corner without a position still adds three floats, at the origin. That keeps nine
            // floats per face, on which all later indexing rests; markOccluded skips such a
            // corner.
            p[c] = index >= 0 ? mesh.Positions()[static_cast<size_t>(index)] : Float3{};
            lower = lower && p[c].y < topY;
        }
        faces.push_back(f);
        for (const Float3& q : p)
            corners.insert(corners.end(), {q.x, q.y, q.z});
        if (inpaint && lower)
            for (const Float3& q : p)
                lowerCorners.insert(lowerCorners.end(), {q.x, q.y, q.z});
    }

    // The first shot's size serves for the renders of all views.
    const FusionShot& first = m_fusion.FirstShots().front();
    const int width = first.Width() > 0 ? first.Width() : first.ColourCamera().width;
    const int height = first.Height() > 0 ? first.Height() : first.ColourCamera().height;
    // Each view's corners are projected on the cores, not between the
    // renders, which go one after another: the projections read only the
    // poses and cameras. With inpainting all of them come first; otherwise
    // each with its view's input, so that the first render need not wait
    // for the last view's.
    std::vector<std::vector<float>> projectedOf(static_cast<size_t>(views)), lowerOf(static_cast<size_t>(views));
    if (inpaint)
        cv::parallel_for_(cv::Range(0, views), [&](const cv::Range& range) {
            for (int v = range.start; v < range.end; ++v) {
                ProjectCornersToDevice(v, corners, projectedOf[static_cast<size_t>(v)]);
                ProjectCornersToDevice(v, lowerCorners, lowerOf[static_cast<size_t>(v)]);
            }
        });
    // Stays empty with inpainting, where the corners are already projected; only the paths without
    // inpainting may call it.
    std::function<void(size_t)> project;
    if (!inpaint)
        project = [&](size_t v) { ProjectCornersToDevice(static_cast<int>(v), corners, projectedOf[v]); };
    const int triangles = static_cast<int>(faces.size());
    // Which of a view's corners its render hides, from an occluder's image.
    const auto markOccluded = [&](int v, const DepthOccluding& image, std::vector<uint8_t>& classes) {
        // Reads the flat floats as points, which needs Float3 to be exactly three packed floats.
        const Float3* points = reinterpret_cast<const Float3*>(projectedOf[static_cast<size_t>(v)].data());
        classes.assign(static_cast<size_t>(triangles) * 3, 0);
        image.ProjectToBuffer(points, triangles * 3, classes.data());
        std::vector<VertexProjection>& records = m_vertexProjections[static_cast<size_t>(v)];
        for (size_t i = 0; i < faces.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                const int32_t index = CornerPositionIndex(mesh, faces[i], c);
                if (index < 0)
                    continue;
                // The classes follow the order of the corner list, not the mesh's face numbers:
                // corner 1 of the third listed face is class 3 * 2 + 1 = 7, even if deleted faces
                // came before it.
                const uint8_t kind = classes[3 * i + static_cast<size_t>(c)];
                // A corner outside the image counts as occluded too. A position shared by several
                // faces is written once for each, and one that no listed face uses keeps its flag.
                records[static_cast<size_t>(index)].occluded =
                    kind == DepthOccluding::kBehindSurface || kind == DepthOccluding::kOutsideImage;
            }
    };
    // Without side work this is false at once, so the loops that drain it end immediately.
    const auto moreSideWork = [sideWork] { return sideWork && (*sideWork)(); };
    OrbDepthOccluding occluder(m_renderOnRenderThread);
    // A GL that rasterises on the processor draws the shots one after
    // another on this thread, each render across the cores and each waiting
    // for the last; our drawing gives its image and takes a shot per lane,
    // all at once. So do the shots drawn on the CPU for want of a GL. Each
    // view writes only its own records.
    const bool gpu = occluder.MayDrawOnGpu();
    const bool softwareGl = gpu && occluder.RendersInSoftware();
    if (!inpaint && (softwareGl || !gpu)) {
        const DepthPixelCentres centres = softwareGl ? DepthPixelCentres::kGlViewport : DepthPixelCentres::kPointTest;
        // Each increment hands out a different view, so no two lanes project or mark the same one.
        std::atomic<size_t> nextView{0};
        vexathread::RunLanes(vexathread::MeshWorkers(), [&](bool) {
            OrbDepthOccluding image;
            image.AllocateImage(width, height, centres);
            OrbDepthOccluding::Input input;
            std::vector<uint8_t> classes;
            for (size_t v = nextView++; v < static_cast<size_t>(views); v = nextView++) {
                // Has to come before PrepareInput, which reads the corners this call writes to
                // projectedOf[v].
                project(v);
                OrbDepthOccluding::PrepareInput(reinterpret_cast<const Float3*>(projectedOf[v].data()), triangles,
                                                image.Width(), image.Height(), false, input);
                image.SetPrepared(input);
                image.Render();
                markOccluded(static_cast<int>(v), image, classes);
            }
            // Reached once the views have run out, so a lane that is done helps with the side work
            // while others still draw.
            while (moreSideWork()) {
            }
        });
        return;
    }
    occluder.AllocateTarget(width, height);
    std::vector<uint8_t> classes;
    OcclusionShotsAhead ahead(projectedOf, project, triangles, occluder.Width(), occluder.Height(), occluder.UsesGpu());
    // Reads the occluder's current image, so it must finish before the next render replaces that
    // image.
    const auto test = [&](int v) { markOccluded(v, occluder, classes); };
    const auto renderViews = [&] {
        if (inpaint) {
            for (int v = 0; v < views; ++v) {
                // Leaves the image of all corners in the occluder, and the test on the next line
                // depends on it.
                InpaintShot(v, occluder, lowerOf[static_cast<size_t>(v)], projectedOf[static_cast<size_t>(v)]);
                test(v);
            }
            return;
        }
        // Makes the occluder wait for the posted test of the previous view before it gives up the
        // image that test reads.
        occluder.SetBeforeNewImage([&ahead] { ahead.EndTest(); });
        for (int v = 0; v < views; ++v) {
            occluder.SetPrepared(ahead.Take(static_cast<size_t>(v)));
            ahead.Return(static_cast<size_t>(v));
            occluder.Render();
            ahead.PostTest([&test, v] { test(v); });
        }
        // The last view has no following render to wait for its test, so it is awaited here,
        // before the end is announced to the lanes that poll ahead.Done().
        ahead.EndTest();
        ahead.EndOfTests();
        // The hook refers to ahead, which is destroyed before the occluder, so it must not stay
        // set.
        occluder.SetBeforeNewImage({});
    };
    // With inpainting the projections are already done and the tests run inline, so without side
    // work other lanes would have nothing to do.
    if (inpaint && !sideWork) {
        renderViews();
    } else {
        // The renders keep this thread and little else busy: the other
        // lanes make the next shots' inputs, test the last one's points
        // and take the side work meanwhile, then this one too.
        vexathread::RunLanes(vexathread::MeshWorkers(), [&](bool callerLane) {
            if (callerLane) {
                renderViews();
            } else {
                // With inpainting nothing is posted to ahead, so these lanes skip the loop and go
                // straight to the side work.
                while (!inpaint) {
                    // Tests are tried first because the next image waits for them, then the inputs
                    // of coming shots; side work only fills the gaps.
                    if (ahead.RunTest() || ahead.MakeOne() || moreSideWork())
                        continue;
                    if (ahead.Done())
                        break;
                    ahead.WaitForWork();
                }
            }
            while (moreSideWork()) {
            }
        });
    }
    occluder.Release();
}

void TextureMapper::InpaintShot(int view, OrbDepthOccluding& occluder, const std::vector<float>& lowerCorners,
                                const std::vector<float>& allCorners)
{
    int64_t width = 0, height = 0;
    // FirstShots counts views from 0, while the shot pixels of view v are at index v + 1.
    uint8_t* pixels = m_fusion.GetShotPixels(view + 1, width, height);
    cv::Mat lower(static_cast<int>(height), static_cast<int>(width), CV_8UC1, cv::Scalar(0));
    // An empty list draws nothing (the occluder would keep its last image).
    if (!lowerCorners.empty()) {
        occluder.SetInput(reinterpret_cast<const Float3*>(lowerCorners.data()), static_cast<int>(lowerCorners.size() / 9));
        occluder.Render();
        lower = CoverageMask(occluder, static_cast<int>(width), static_cast<int>(height));
    }
    // This render must be the second: the caller tests the view's corners against the image it
    // leaves behind.
    occluder.SetInput(reinterpret_cast<const Float3*>(allCorners.data()), static_cast<int>(allCorners.size() / 9));
    occluder.Render();
    const cv::Mat all = CoverageMask(occluder, static_cast<int>(width), static_cast<int>(height));
    // Checked only after the render, since the occlusion test needs the image even when there are
    // no pixels to inpaint.
    if (!pixels || width <= 0 || height <= 0)
        return;
    // The preset is not null here: OccludeViews turns inpainting on only with one. "Head" gets no
    // inpainting, "FullBody" its own method, and every other name the one with segmentation.
    const QString& kind = m_preset->ObjectName;
    TextureInpaint inpainter;
    if (kind == QLatin1String("FullBody"))
        inpainter.InpaintFullBody(static_cast<int>(width), static_cast<int>(height), lower, all, pixels);
    else if (kind != QLatin1String("Head"))
        inpainter.InpaintWithSegmentation(static_cast<int>(width), static_cast<int>(height), lower, all, pixels);
}
