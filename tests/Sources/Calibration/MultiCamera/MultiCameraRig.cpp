#include "tests/Sources/Calibration/MultiCamera/MultiCameraRig.h"

#include "tests/support/UserFolderSandbox.h"

#include <Eigen/Geometry>
#include <opencv2/calib3d.hpp>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <cmath>

#include <unistd.h>

namespace multicamrig {

using calibrig::Pose;

calibrig::CameraTruth RigCamera()
{
    calibrig::CameraTruth camera;
    camera.size = cv::Size(640, 480);
    camera.K = cv::Matx33d(615.0, 0.0, 321.5, 0.0, 612.0, 238.4, 0.0, 0.0, 1.0);
    camera.D = cv::Vec<double, 5>(-0.06, 0.04, 0.0005, -0.0003, 0.0);
    return camera;
}

calibrig::DepthTruth RigDepth() { return calibrig::DepthTruth(); }

Eigen::Matrix4d PoseMatrix(const Pose& pose)
{
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m(r, c) = R(r, c);
        m(r, 3) = pose.tvec[r];
    }
    return m;
}

Pose MatrixPose(const Eigen::Matrix4d& m)
{
    cv::Matx33d R;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            R(r, c) = m(r, c);
    Pose pose;
    cv::Rodrigues(R, pose.rvec);
    pose.tvec = cv::Vec3d(m(0, 3), m(1, 3), m(2, 3));
    return pose;
}

Eigen::Matrix4d DepthToColor(const calibrig::DepthTruth& truth)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = truth.toColor.rotation;
    m.topRightCorner<3, 1>() = truth.toColor.translation;
    return m;
}

Eigen::Matrix4d FromColumnMajor(const std::array<float, 16>& a)
{
    Eigen::Matrix4d m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m(r, c) = a[size_t(4 * c + r)];
    return m;
}

namespace {

Eigen::Matrix4d Rigid(double angleDeg, const Eigen::Vector3d& axis, const Eigen::Vector3d& t)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = Eigen::AngleAxisd(angleDeg * M_PI / 180.0, axis.normalized()).toRotationMatrix();
    m.topRightCorner<3, 1>() = t;
    return m;
}

// A board centred before the camera at the distance, turned a little, and
// swaying slowly over the frames so no two frames are alike.
Pose FacingPose(const calibrig::BoardTexture& board, double distance, double tiltDeg, int frame)
{
    const double sway = 0.01 * std::sin(frame * 0.3);
    const Eigen::Matrix4d centre = Rigid(0, Eigen::Vector3d::UnitX(),
                                         Eigen::Vector3d(-board.Width() / 2, -board.Height() / 2, 0));
    const Eigen::Matrix4d turn = Rigid(tiltDeg + 2.0 * std::sin(frame * 0.2), Eigen::Vector3d(0.3, 1.0, 0.1),
                                       Eigen::Vector3d(sway, -sway, distance));
    return MatrixPose(turn * centre);
}

// A pose that keeps the board well out of the camera's view.
Pose HiddenPose() { return MatrixPose(Rigid(0, Eigen::Vector3d::UnitX(), Eigen::Vector3d(6.0, 0.0, 1.0))); }

// Rendering a recording costs most of a suite's time, and every test
// process would draw the same frames again: a recording is drawn once into
// the build folder's cache, named by everything that decides its bytes (the
// rig's and renderer's sources through the build's key, which names the
// folder; the serial, the board and every pose), and copied from there.
QString CacheName(const QString& serial, const calibrig::BoardTexture& board, const std::vector<Pose>& poses,
                  const calibrig::DepthTruth& depth)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(serial.toUtf8());
    hash.addData(reinterpret_cast<const char*>(&depth.quadratic), sizeof(depth.quadratic));
    const cv::Mat& texture = board.image;
    const double shape[] = {double(board.margin), double(board.pixelsPerSquare), board.squareLength,
                            double(board.squaresX), double(board.squaresY), double(texture.type())};
    hash.addData(reinterpret_cast<const char*>(shape), sizeof(shape));
    for (int r = 0; r < texture.rows; ++r)
        hash.addData(reinterpret_cast<const char*>(texture.ptr(r)), int(texture.cols * texture.elemSize()));
    for (const Pose& pose : poses) {
        hash.addData(reinterpret_cast<const char*>(pose.rvec.val), sizeof(pose.rvec.val));
        hash.addData(reinterpret_cast<const char*>(pose.tvec.val), sizeof(pose.tvec.val));
    }
    return serial + "-" + QString::fromLatin1(hash.result().toHex().left(24)) + ".vxv";
}

bool Render(const QString& path, const QString& serial, const calibrig::BoardTexture& board,
            const std::vector<Pose>& poses, const calibrig::DepthTruth& depth)
{
    QString error;
    return calibrig::WriteBoardRecording(path, serial, RigCamera(), depth, board, poses, error);
}

#ifdef VELMORA_MULTICAMERA_RIG_CACHE
constexpr char kCachePrefix[] = "velmora-multicamera-rigs-";
constexpr char kBuildMarker[] = "build-folder";

// Each cache names the build folder it serves; the caches of build
// folders that are gone (a clone deleted after its run) are removed, once
// a process. Without this every clone left its 700 MB behind in the
// temporary folder until a machine that runs clone after clone was full.
void SweepCachesOfGoneBuilds(const QString& temp, const QString& ownRoot)
{
    const QStringList caches =
        QDir(temp).entryList({QLatin1String(kCachePrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : caches) {
        const QString root = temp + QLatin1Char('/') + name;
        if (root == ownRoot)
            continue;
        QFile marker(root + QLatin1Char('/') + QLatin1String(kBuildMarker));
        if (!marker.open(QIODevice::ReadOnly))
            continue; // not one this suite can vouch for
        const QString build = QString::fromUtf8(marker.readAll());
        marker.close();
        if (!build.isEmpty() && !QFileInfo::exists(build))
            QDir(root).removeRecursively();
    }
}

void DropCachesOfGoneBuilds(const QString& temp, const QString& ownRoot)
{
    static const bool swept = [&] {
        SweepCachesOfGoneBuilds(temp, ownRoot);
        return true;
    }();
    (void)swept;
}

// The suite's own build folder, which lives as long as the build does (the
// cache's name in the build, "rigs", is never made: the cache sits in the
// temporary folder instead). Naming that never-made folder had every other
// build's run take this cache for a gone build's, and remove it under
// the cases drawing into it.
QString SuiteBuildFolder()
{
    return QFileInfo(QStringLiteral(VELMORA_MULTICAMERA_RIG_CACHE)).absolutePath();
}

void MarkCacheBuild(const QString& root)
{
    QFile marker(root + QLatin1Char('/') + QLatin1String(kBuildMarker));
    if (marker.exists() && marker.open(QIODevice::ReadOnly) && marker.readAll() == SuiteBuildFolder().toUtf8())
        return;
    marker.close();
    QSaveFile fresh(marker.fileName());
    if (fresh.open(QIODevice::WriteOnly)) {
        fresh.write(SuiteBuildFolder().toUtf8());
        fresh.commit();
    }
}
#endif

bool Write(const QString& path, const QString& serial, const calibrig::BoardTexture& board,
           const std::vector<Pose>& poses, const calibrig::DepthTruth& depth = RigDepth())
{
#ifdef VELMORA_MULTICAMERA_RIG_CACHE
    // One folder per build key: recordings drawn by older sources are
    // dropped so the cache does not grow with every edit. The cache sits on
    // the temporary folders' file system, named by the build, so that a
    // test's recordings are links to it: seven processes side by side each
    // copying the suite's 880 MB once filled a small temporary disk.
    const QString build = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral(VELMORA_MULTICAMERA_RIG_CACHE), QCryptographicHash::Sha256)
            .toHex()
            .left(12));
    const QString temp = QString::fromStdString(velmoratest::OuterTempPath());
    const QString root = temp + QLatin1Char('/') + QLatin1String(kCachePrefix) + build;
    DropCachesOfGoneBuilds(temp, root);
    const QString key = QStringLiteral(VELMORA_MULTICAMERA_RIG_KEY).left(16);
    const QString folder = root + "/" + key;
    // Never the own key's folder: a process side by side may have made it
    // since this one looked, and be drawing into it.
    if (!QFileInfo::exists(folder)) {
        for (const QString& old : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (old != key)
                QDir(root + "/" + old).removeRecursively();
    }
    if (!QDir().mkpath(folder))
        return Render(path, serial, board, poses, depth);
    MarkCacheBuild(root);
    const QString cached = folder + "/" + CacheName(serial, board, poses, depth);
    // The suite's cases run in processes side by side: one draws a
    // recording while the others wait for it, and only a whole recording
    // takes the cache's name.
    QLockFile lock(cached + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return Render(path, serial, board, poses, depth);
    if (!QFileInfo::exists(cached)) {
        const QString drawing = cached + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        if (!Render(drawing, serial, board, poses, depth)) {
            QFile::remove(drawing);
            return false;
        }
        if (!QFile::rename(drawing, cached))
            QFile::remove(drawing);
    }
    lock.unlock();
    QFile::remove(path);
    // Nothing writes a recording once drawn, so a link may share the
    // cache's bytes; where the test's folder lies on another file system
    // it gets a copy.
    if (::link(QFile::encodeName(cached).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    return QFile::copy(cached, path);
#else
    return Render(path, serial, board, poses, depth);
#endif
}

} // namespace

bool WritePairRig(const QString& folder, PairRig& rig, int firstBoard)
{
    const calibrig::BoardTexture board = calibrig::ChessboardTexture(cv::Size(6, 4), kPairCell, 100, 40);
    // Base colour camera to target colour camera: the target stands 0.18 m
    // to the side, turned towards the board.
    const Eigen::Matrix4d baseToTarget = Rigid(12.0, Eigen::Vector3d(0.05, 1.0, 0.0), Eigen::Vector3d(-0.18, 0.01, 0.03));
    for (int n = 0; n < kFrames; ++n) {
        const Pose base = n < firstBoard ? HiddenPose() : FacingPose(board, 0.75, 8.0, n);
        rig.basePoses.push_back(base);
        rig.targetPoses.push_back(MatrixPose(baseToTarget * PoseMatrix(base)));
    }
    rig.base = folder + "/base.vxv";
    rig.target = folder + "/target.vxv";
    const Eigen::Matrix4d E = DepthToColor(RigDepth());
    rig.truth = E.inverse() * baseToTarget.inverse() * E;
    return Write(rig.base, "PAIR-BASE", board, rig.basePoses) && Write(rig.target, "PAIR-TARGET", board, rig.targetPoses);
}

bool WriteFullBodyRig(const QString& folder, FullBodyRig& rig, bool boardInLow, int firstBoard, double lowDepthError)
{
    const calibrig::BoardTexture board = calibrig::ChessboardTexture(cv::Size(6, 4), kBodyCell, 80, 40);
    // Each sensor's own board; the low board's points lie 0.7 m further
    // along the rows in the middle board's frame, the high board's 0.7 m
    // back.
    std::vector<Pose> low, middle, high;
    for (int n = 0; n < kFrames; ++n) {
        const bool shown = n >= firstBoard;
        // The rig stands still: its boards keep their poses (the pictures
        // differ by their noise only), so one truth holds for every frame.
        low.push_back(shown && boardInLow ? FacingPose(board, 0.9, -10.0, 0) : HiddenPose());
        middle.push_back(shown ? FacingPose(board, 0.95, 5.0, 0) : HiddenPose());
        high.push_back(shown ? FacingPose(board, 0.85, 12.0, 0) : HiddenPose());
    }
    rig.low = folder + "/low.vxv";
    rig.middle = folder + "/middle.vxv";
    rig.high = folder + "/high.vxv";
    const int f = kFrames - 1;
    const Eigen::Matrix4d E = DepthToColor(RigDepth());
    Eigen::Matrix4d down = Eigen::Matrix4d::Identity();
    down(1, 3) = 0.7;
    Eigen::Matrix4d up = Eigen::Matrix4d::Identity();
    up(1, 3) = -0.7;
    rig.lowTruth = E.inverse() * PoseMatrix(middle[f]) * down * PoseMatrix(low[f]).inverse() * E;
    rig.highTruth = E.inverse() * PoseMatrix(middle[f]) * up * PoseMatrix(high[f]).inverse() * E;
    calibrig::DepthTruth lowDepth = RigDepth();
    lowDepth.quadratic = lowDepthError;
    return Write(rig.low, "BODY-LOW", board, low, lowDepth) && Write(rig.middle, "BODY-MIDDLE", board, middle) &&
           Write(rig.high, "BODY-HIGH", board, high);
}

double TranslationErrorMm(const Eigen::Matrix4d& estimate, const Eigen::Matrix4d& truth)
{
    return 1000.0 * (estimate.topRightCorner<3, 1>() - truth.topRightCorner<3, 1>()).norm();
}

double RotationErrorDeg(const Eigen::Matrix4d& estimate, const Eigen::Matrix4d& truth)
{
    const Eigen::Matrix3d d = estimate.topLeftCorner<3, 3>().transpose() * truth.topLeftCorner<3, 3>();
    return Eigen::AngleAxisd(d).angle() * 180.0 / M_PI;
}

} // namespace multicamrig
