/*
 * Draws calibration boards as grey textures, places them before a camera with a known lens and
 * photographs them by casting every fine pixel's ray back onto the board plane. Drawing and
 * sampling meet in TexturePoint, which turns metres into texture pixels by the texture's margin
 * and scale, so both must keep that rule. A pose from PoseTable goes to Render for the image and
 * to TruthProjection for the exact corner positions, both with pixel centres at integers. The last
 * functions measure how far an estimate lies from that truth. No state is kept between calls.
 */
#include "tests/support/calibration/CalibrationRig.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

namespace calibrig {

cv::Ptr<cv::aruco::CharucoBoard> MakeCharucoBoard()
{
    return cv::aruco::CharucoBoard::create(7, 5, 0.0365f, 0.021f,
                                           cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50));
}

// Square counts and square length stay at BoardTexture's defaults, which must equal the 7, 5 and
// 0.0365 of MakeCharucoBoard, or the corner positions would no longer match the drawing. With 160
// pixels per square and a margin of 40 the image is 1200 x 880.
BoardTexture CharucoTexture(int pixelsPerSquare, int margin)
{
    BoardTexture board;
    board.margin = margin;
    board.pixelsPerSquare = pixelsPerSquare;
    MakeCharucoBoard()->draw(cv::Size(7 * pixelsPerSquare + 2 * margin, 5 * pixelsPerSquare + 2 * margin),
                             board.image, margin, 1);
    return board;
}

BoardTexture ChessboardTexture(int pixelsPerSquare, int margin)
{
    return ChessboardTexture(cv::Size(6, 4), 0.0365, pixelsPerSquare, margin);
}

BoardTexture ChessboardTexture(cv::Size innerCorners, double squareLength, int pixelsPerSquare, int margin)
{
    BoardTexture board;
    board.margin = margin;
    board.pixelsPerSquare = pixelsPerSquare;
    board.squareLength = squareLength;
    // There is one more square than inner corners each way: 6 x 4 corners need 7 x 5 squares.
    board.squaresX = innerCorners.width + 1;
    board.squaresY = innerCorners.height + 1;
    board.image = cv::Mat(board.squaresY * pixelsPerSquare + 2 * margin, board.squaresX * pixelsPerSquare + 2 * margin,
                          CV_8UC1, cv::Scalar(255));
    // Only the black squares are painted, on a sheet that starts white. With a margin of 40 the
    // first square begins at pixel 40, and TexturePoint(0, 0) gives 39.5, the edge between pixels
    // 39 and 40.
    for (int y = 0; y < board.squaresY; ++y) {
        for (int x = 0; x < board.squaresX; ++x) {
            if ((x + y) % 2 == 0)
                board.image(cv::Rect(margin + x * pixelsPerSquare, margin + y * pixelsPerSquare, pixelsPerSquare,
                                     pixelsPerSquare))
                    .setTo(0);
        }
    }
    return board;
}

std::vector<cv::Point3f> InnerCorners(const BoardTexture& board)
{
    // Counting from 1 to below the square count leaves out the outer edge: the 7 x 5 board gives
    // 24 points, from (0.0365, 0.0365, 0) to (0.219, 0.146, 0).
    std::vector<cv::Point3f> corners;
    for (int y = 1; y < board.squaresY; ++y)
        for (int x = 1; x < board.squaresX; ++x)
            corners.emplace_back(float(x * board.squareLength), float(y * board.squareLength), 0.0f);
    return corners;
}

std::vector<Pose> PoseTable(const BoardTexture& board, int count)
{
    return PoseTable(board, count, CameraTruth());
}

std::vector<Pose> PoseTable(const BoardTexture& board, int count, const CameraTruth& camera)
{
    // Board centres spread over the frame (in units of the visible half
    // extent at that distance) with tilts about x and y up to 25 degrees.
    struct Entry
    {
        // u and v are fractions of half the view, z is metres along the optical axis, and the
        // other three are degrees.
        double u, v, z, tiltX, tiltY, spin;
    };
    static const Entry kEntries[] = {
        {0.0, 0.0, 0.50, 0, 0, 0},          {-0.45, -0.40, 0.52, 20, -15, 5},
        {0.45, -0.40, 0.55, -18, 22, -4},   {-0.45, 0.40, 0.50, 15, 25, 3},
        {0.45, 0.40, 0.53, -25, -12, -6},   {0.0, -0.45, 0.47, 25, 5, 2},
        {0.0, 0.45, 0.58, -12, -25, 8},     {-0.50, 0.0, 0.56, 8, 18, -9},
        {0.50, 0.0, 0.49, -6, -20, 7},      {0.2, 0.2, 0.62, 22, 10, 0},
    };
    const double deg = CV_PI / 180.0;
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        // The table wraps after ten entries, so a larger count repeats views instead of adding new
        // ones.
        const Entry& e = kEntries[i % (sizeof(kEntries) / sizeof(kEntries[0]))];
        cv::Matx33d rx, ry, rz;
        cv::Rodrigues(cv::Vec3d(e.tiltX * deg, 0, 0), rx);
        cv::Rodrigues(cv::Vec3d(0, e.tiltY * deg, 0), ry);
        cv::Rodrigues(cv::Vec3d(0, 0, e.spin * deg), rz);
        const cv::Matx33d R = rx * ry * rz;
        // Half the width seen at distance z, by similar triangles: 1280 / 2 / 1105 * 0.52 is about
        // 0.301 m, so u = -0.45 puts the board's middle about 0.136 m left of the optical axis.
        const double halfW = camera.size.width / 2.0 / camera.K(0, 0) * e.z;
        const double halfH = camera.size.height / 2.0 / camera.K(1, 1) * e.z;
        const cv::Vec3d centre(e.u * halfW, e.v * halfH, e.z);
        const cv::Vec3d boardCentre(board.Width() / 2, board.Height() / 2, 0);
        Pose pose;
        cv::Rodrigues(R, pose.rvec);
        // Solves R * boardCentre + tvec = centre, since a pose places the board's corner origin
        // but the table gives its middle. Without the subtraction a tilt would swing the board
        // about that corner.
        pose.tvec = centre - R * boardCentre;
        poses.push_back(pose);
    }
    return poses;
}

RayField MakeRayField(const CameraTruth& camera, int supersample)
{
    RayField field;
    field.supersample = supersample;
    field.size = cv::Size(camera.size.width * supersample, camera.size.height * supersample);
    if (cv::norm(camera.D) == 0.0) {
        // A pinhole: the rays follow from K alone.
        field.rays.reserve(size_t(field.size.area()));
        // The offsets turn a fine pixel into camera pixels: with supersample 3, columns 0, 1 and 2
        // fall at -1/3, 0 and 1/3, centred on pixel 0. Leaving them out would shift the photograph
        // against TruthProjection.
        for (int y = 0; y < field.size.height; ++y)
            for (int x = 0; x < field.size.width; ++x)
                field.rays.emplace_back(
                    float(((x + 0.5) / supersample - 0.5 - camera.K(0, 2)) / camera.K(0, 0)),
                    float(((y + 0.5) / supersample - 0.5 - camera.K(1, 2)) / camera.K(1, 1)));
        return field;
    }
    std::vector<cv::Point2f> pixels;
    pixels.reserve(size_t(field.size.area()));
    for (int y = 0; y < field.size.height; ++y)
        for (int x = 0; x < field.size.width; ++x)
            pixels.emplace_back(float((x + 0.5) / supersample - 0.5), float((y + 0.5) / supersample - 0.5));
    // With no new camera matrix given, the results stay normalised rays (x, y at z = 1), as in the
    // pinhole branch.
    cv::undistortPoints(pixels, field.rays, camera.K, camera.D, cv::noArray(), cv::noArray(),
                        cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 40, 1e-12));
    return field;
}

cv::Mat Render(const CameraTruth& camera, const BoardTexture& board, const Pose& pose, const RenderOptions& options)
{
    return Render(camera, MakeRayField(camera, options.supersample), board, pose, options);
}

cv::Mat Render(const CameraTruth& camera, const RayField& field, const BoardTexture& board, const Pose& pose,
               const RenderOptions& options)
{
    // The field must come from this same camera, as its size has to be a whole multiple of
    // camera.size for the later reduction to average whole blocks. options.supersample is not read
    // here.
    const cv::Size big = field.size;
    const std::vector<cv::Point2f>& rays = field.rays;

    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    const cv::Matx33d Rt = R.t();
    const cv::Vec3d tb = Rt * pose.tvec; // camera origin is -tb in board space
    cv::Mat mapX(big, CV_32FC1), mapY(big, CV_32FC1);
    for (int y = 0; y < big.height; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        for (int x = 0; x < big.width; ++x) {
            const cv::Point2f& r = rays[size_t(y) * big.width + x];
            const cv::Vec3d dir = Rt * cv::Vec3d(r.x, r.y, 1.0);
            // Board point Q = lambda dir - tb with Q.z = 0.
            if (std::fabs(dir[2]) < 1e-12) {
                // A ray parallel to the board has no hit and would divide by zero; a coordinate
                // far outside the texture makes remap fill in the background instead.
                mx[x] = my[x] = -1e6f;
                continue;
            }
            // Follows from lambda * dir.z - tb.z = 0. For an untilted board at 0.5 m the ray has
            // dir.z = 1 and lambda is 0.5; a value of zero or less would be a hit behind the
            // camera, which also becomes background.
            const double lambda = tb[2] / dir[2];
            const cv::Point2d t = board.TexturePoint(lambda * dir[0] - tb[0], lambda * dir[1] - tb[1]);
            mx[x] = lambda > 0 ? float(t.x) : -1e6f;
            my[x] = lambda > 0 ? float(t.y) : -1e6f;
        }
    }
    cv::Mat sampled;
    cv::remap(board.image, sampled, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
              cv::Scalar(options.background));
    cv::Mat small;
    cv::Mat sampledF;
    // Working in floats keeps the fractions of the averaging, blur and noise until the final
    // conversion to 8 bits.
    sampled.convertTo(sampledF, CV_32F);
    cv::resize(sampledF, small, camera.size, 0, 0, cv::INTER_AREA);
    if (options.blurSigma > 0)
        cv::GaussianBlur(small, small, cv::Size(0, 0), options.blurSigma);
    if (options.noiseSigma > 0) {
        // The generator starts afresh on each call and is drawn row by row, so a seed repeats its
        // noise; photographs that need different noise need different seeds. Noise follows the
        // blur, which would otherwise smooth it across neighbouring pixels.
        std::mt19937_64 rng(options.seed);
        std::normal_distribution<float> noise(0.0f, float(options.noiseSigma));
        for (int y = 0; y < small.rows; ++y) {
            float* row = small.ptr<float>(y);
            for (int x = 0; x < small.cols; ++x)
                row[x] += noise(rng);
        }
    }
    cv::Mat out;
    small.convertTo(out, CV_8U); // rounds and saturates
    return out;
}

std::vector<cv::Point2f> TruthProjection(const CameraTruth& camera, const Pose& pose,
                                         const std::vector<cv::Point3f>& boardPoints)
{
    std::vector<cv::Point2f> projected;
    cv::projectPoints(boardPoints, pose.rvec, pose.tvec, camera.K, camera.D, projected);
    return projected;
}

double RotationAngle(const cv::Vec3d& a, const cv::Vec3d& b)
{
    cv::Matx33d Ra, Rb;
    cv::Rodrigues(a, Ra);
    cv::Rodrigues(b, Rb);
    cv::Vec3d delta;
    // The length of a Rodrigues vector is its angle, here 0 to pi. Subtracting a and b directly
    // would mislead near half a turn, where two almost equal rotations can have nearly opposite
    // vectors.
    cv::Rodrigues(Ra.t() * Rb, delta);
    return cv::norm(delta);
}

double TranslationDistance(const cv::Vec3d& a, const cv::Vec3d& b)
{
    return cv::norm(a - b);
}

double DistortionFieldDifference(const CameraTruth& truth, const cv::Matx33d& K, const cv::Mat& D)
{
    std::vector<cv::Point2f> grid;
    for (int j = 0; j < 17; ++j)
        for (int i = 0; i < 25; ++i)
            grid.emplace_back(float(i * (truth.size.width - 1) / 24.0), float(j * (truth.size.height - 1) / 16.0));
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 40, 1e-12);
    // Each lens's displacement of a pixel: where its undistorted ray lands
    // through its own pinhole, minus the pixel.
    std::vector<cv::Point2f> trueRays, estimatedRays;
    // Passing each lens's own matrix as the new one brings its rays back to pixels, so two lenses
    // without distortion score 0 even if their matrices differ. Only the bending is compared, not
    // focal length or centre by themselves.
    cv::undistortPoints(grid, trueRays, truth.K, truth.D, cv::noArray(), truth.K, criteria);
    cv::undistortPoints(grid, estimatedRays, K, D, cv::noArray(), K, criteria);
    double worst = 0.0;
    for (size_t k = 0; k < grid.size(); ++k)
        worst = std::max(worst, double(cv::norm((trueRays[k] - grid[k]) - (estimatedRays[k] - grid[k]))));
    return worst;
}

double RmsDistance(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b)
{
    // Nothing to compare, or lists that don't pair up, gives a huge distance, so a check against
    // an upper limit fails instead of passing on no data.
    if (a.empty() || a.size() != b.size())
        return 1e9;
    double sum = 0.0;
    for (size_t k = 0; k < a.size(); ++k) {
        const cv::Point2f d = a[k] - b[k];
        sum += double(d.x) * d.x + double(d.y) * d.y;
    }
    return std::sqrt(sum / double(a.size()));
}

} // namespace calibrig
