// The object's boards and point sets, the rigid fit of two point lists and
// the plane of a recorded board.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/CalibrationDeviceEntry.h"
#include "recorder/RecFrameData.h"

#include <QString>

#include <Eigen/Core>
#include <Eigen/Eigenvalues>

#include <cmath>

namespace {

// Builds one SphereSet per device, from a chessboard or from four coloured spheres, and offers the
// fits that work on such points. Each set ties 3D points to their pixels and to the calibration
// entry they came from. A set joins m_sets only once it is complete, so a failed call adds none.
// Matching between sets goes by index, so the order in which points are added matters. The rigid
// fit and the plane fit stand apart and leave the stored sets alone.
bool IsColourCameraKind(std::int32_t kind)
{
    using Type = RecDeviceInfo::DeviceType;
    return kind == Type::Canon || kind == Type::NetWeb || kind == Type::NetCanon || kind == Type::Web;
}

// One target sphere: the colour to look for and the message shown when it is not in the cloud.
struct SphereColour
{
    std::uint8_t rgba[4];
    const char* missing;
};

// The order fixes the point indices of every sphere set: 0 red, 1 yellow, 2 blue, 3 green.
// AlignSphereSetToBase matches by these indices, so all devices must be gathered in the same
// order.
const SphereColour kSphereColours[4] = {
    {{255, 0, 0, 255}, "Couldn't find red sphere"},
    {{255, 255, 0, 255}, "Couldn't find yellow sphere"},
    {{0, 0, 255, 255}, "Couldn't find blue sphere"},
    {{0, 255, 0, 255}, "Couldn't find green sphere"},
};
// FindSphere multiplies this by 255, giving 0.255 levels; as channels are whole numbers, only an
// exact colour match passes.
constexpr float kSphereColourTolerance = 0.001f;

} // namespace

SensorCalibration::SensorCalibration() = default;

SensorCalibration::~SensorCalibration()
{
    // The list owns the boards allocated in AddChessboardSet, including those whose search failed.
    m_boards.DeleteOwned();
}

bool SensorCalibration::AddChessboardSet(CalibrationDeviceEntry& entry, int columns, int rows, bool flip)
{
    RecFrameSet* frames = entry.frames;
    if (frames == nullptr)
        return false;
    const bool colourCamera = IsColourCameraKind(entry.device.Kind());
    // Depth devices need both image parts; a colour camera goes on without this test, as its
    // search reads only the colour part.
    if (!colourCamera && (!frames->depth.HasData() || !frames->color.HasData()))
        return false;
    RecChessboard* board = new RecChessboard();
    // The board is handed to the owning list before the search, so the early returns below need no
    // delete.
    m_boards.PushBack(board);
    const bool found = colourCamera ? board->FindCornersInImage(frames->color, columns, rows)
                                    : board->FindCorners(*frames, columns, rows, false, flip);
    if (!found) {
        LogErrorWithArg(QStringLiteral("Couldn't find chessboard corners for device %s"),
                        entry.device.Identifier().c_str());
        return false;
    }
    if (colourCamera)
        entry.SetPoints({}, GetResolutionX(frames->color.info), GetResolutionY(frames->color.info));
    SphereSet set(&entry);
    // Points and pixels are added together, which keeps index k the same corner in both lists.
    for (const RecPoint& p : board->Points())
        set.Add(calib::Vec3{p.x, p.y, p.z}, calib::PixelSample(p.column, p.row, p.depth));
    float distance = 0.0f;
    float normal[3] = {0, 0, 0};
    if (!board->ComputePlane(distance, normal)) {
        LogErrorWithArg(QStringLiteral("Couldn't calculate chessboard plane for device %s"),
                        entry.device.Identifier().c_str());
        return false;
    }
    if (colourCamera && !set.points.empty()) {
        // Moves the first corner off the board along the computed normal, so this set no longer
        // lies in one plane. A normal of (0, 0, 1) adds 0.05 to its z and leaves x and y alone.
        set.points[0].x += 0.05f * normal[0];
        set.points[0].y += 0.05f * normal[1];
        set.points[0].z += 0.05f * normal[2];
    }
    m_sets.push_back(std::move(set));
    return true;
}

// All four spheres must be found; at the first missing one its message is shown and the local set
// is dropped.
bool SensorCalibration::AddSphereSet(CalibrationDeviceEntry& entry)
{
    if (entry.pointCloud.GetPointCount() == 0) {
        LogTranslatedError(QStringLiteral("Camera don't have points"));
        return false;
    }
    SphereSet set(&entry);
    for (const SphereColour& colour : kSphereColours) {
        float centre[3] = {0, 0, 0};
        calib::PixelSample pixel;
        if (!FindSphere(entry.pointCloud, colour.rgba, kSphereColourTolerance, centre, pixel)) {
            LogTranslatedError(QString::fromUtf8(colour.missing));
            return false;
        }
        set.Add(calib::Vec3{centre[0], centre[1], centre[2]}, pixel);
    }
    m_sets.push_back(std::move(set));
    return true;
}

// Finds the rotation and translation that carry A onto B in the least-squares sense, using the
// unit-quaternion method. T stays rigid; the scale, if asked for, is returned on its own in S,
// which is the identity otherwise. T and S are not written when the function returns false.
bool SensorCalibration::EstimateRigidTransform(const std::vector<calib::Vec3>& A, const std::vector<calib::Vec3>& B,
                                               bool estimateScale, float T[16], float S[16])
{
    const std::size_t n = A.size();
    if (n != B.size() || n < 3)
        return false;
    Eigen::Vector3d cA = Eigen::Vector3d::Zero(), cB = Eigen::Vector3d::Zero();
    for (std::size_t k = 0; k < n; ++k) {
        cA += Eigen::Vector3d(A[k].x, A[k].y, A[k].z);
        cB += Eigen::Vector3d(B[k].x, B[k].y, B[k].z);
    }
    cA /= double(n);
    cB /= double(n);
    Eigen::Matrix3d M = Eigen::Matrix3d::Zero();
    for (std::size_t k = 0; k < n; ++k) {
        const Eigen::Vector3d a = Eigen::Vector3d(A[k].x, A[k].y, A[k].z) - cA;
        const Eigen::Vector3d b = Eigen::Vector3d(B[k].x, B[k].y, B[k].z) - cB;
        // Removing the centroids separates the rotation from the translation. M has A along its
        // rows and B along its columns; swapping them would give the inverse rotation.
        M += a * b.transpose();
    }
    M /= double(n);
    const Eigen::Matrix3d D = M - M.transpose();
    const double tr = M.trace();
    const Eigen::Matrix3d Q = M + M.transpose() - tr * Eigen::Matrix3d::Identity();
    Eigen::Matrix4d N;
    N(0, 0) = tr;
    N(0, 1) = N(1, 0) = D(1, 2);
    N(0, 2) = N(2, 0) = D(2, 0);
    N(0, 3) = N(3, 0) = D(0, 1);
    N.block<3, 3>(1, 1) = Q;
    // The largest signed eigenvalue: a planar set (every chessboard) has
    // eigenvalues of equal size and opposite sign, and only the positive
    // one belongs to the best rotation.
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d> solver(N);
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (solver.eigenvalues()[i] > solver.eigenvalues()[largest])
            largest = i;
    }
    const Eigen::Vector4d q = solver.eigenvectors().col(largest).normalized();
    // The trace sits at N(0, 0), so the first component of the eigenvector is the scalar part of
    // the quaternion. Its overall sign is free, as q and -q describe the same rotation.
    const float quaternion[4] = {float(q[0]), float(q[1]), float(q[2]), float(q[3])};
    calib::IdentityMatrix(T);
    calib::QuaternionToRotation(quaternion, T);
    Eigen::Matrix3d R;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            R(r, c) = T[4 * r + c];
    calib::IdentityMatrix(S);
    if (estimateScale) {
        double dot = 0.0, squares = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const Eigen::Vector3d p = R * (Eigen::Vector3d(A[k].x, A[k].y, A[k].z) - cA);
            dot += (Eigen::Vector3d(B[k].x, B[k].y, B[k].z) - cB).dot(p);
            squares += p.squaredNorm();
        }
        // Compares the centred B with the rotated, centred A. If B is A at twice the size, dot is
        // 2 * squares and s is 2. When all points of A coincide, squares is 0 and the scale falls
        // back to 1.
        const float s = squares > 0.0 ? float(std::fabs(dot) / squares) : 1.0f;
        S[0] = S[5] = S[10] = s;
    }
    // Carries A's centroid exactly onto B's once the rotation is known.
    const Eigen::Vector3d t = cB - R * cA;
    T[3] = float(t.x());
    T[7] = float(t.y());
    T[11] = float(t.z());
    return true;
}

// Returns true whether or not a plane was fitted, so callers cannot tell from the result that
// plane was left at its old value.
bool SensorCalibration::FitChessboardPlane(const ChessboardFrame& record, float plane[4]) const
{
    BiVector<calib::Vec3> points;
    // Without board points there is nothing to fit: the plane stays.
    if (!CollectBoardPoints(record, points) || points.Count() < 3)
        return true;
    calib::FitPlane(points, plane);
    return true;
}
