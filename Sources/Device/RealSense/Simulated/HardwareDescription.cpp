#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace simrs {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxCameras = 16;
constexpr int kMaxListItems = 4096;
constexpr int kMaxPathFrames = 1000000;
constexpr int kMaxImageSide = 8192;

const PropertyRange kDefaultRanges[] = {
    {0x10000, 0, 16, 1, 16},  {0x10001, 1, 3, 1, 1},     {0x10003, 0, 7, 1, 5},   {0x10004, 0, 100, 1, 20},
    {1, -8, 0, 1, -6},        {7, 2800, 6500, 10, 6100}, {9, 0, 4, 1, 1},         {2, -64, 64, 1, 55},
    {3, 0, 100, 1, 32},       {5, -180, 180, 1, 0},      {6, 100, 500, 1, 220},   {10, 0, 128, 1, 64},
    {4, 0, 100, 1, 128},      {8, 0, 100, 1, 0},         {11, 0, 2, 1, 0},        {0x2000A, 1, 33, 1, 33},
};

// The parser walks the JSON and stops at the first fault, keeping its text.
class Reader
{
public:
    QString error;
    QString baseFolder;

    bool Fail(const QString& where, const QString& what)
    {
        if (error.isEmpty())
            error = where + ": " + what;
        return false;
    }

    bool Number(const QJsonObject& o, const char* key, const QString& where, double& out, double lo, double hi)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isDouble())
            return Fail(where + "." + key, "not a number");
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(where + "." + key, "out of range");
        out = d;
        return true;
    }

    bool Integer(const QJsonObject& o, const char* key, const QString& where, int& out, int lo, int hi)
    {
        double d = out;
        if (!Number(o, key, where, d, lo, hi))
            return false;
        if (d != std::floor(d))
            return Fail(where + "." + key, "not a whole number");
        out = static_cast<int>(d);
        return true;
    }

    bool Text(const QJsonObject& o, const char* key, const QString& where, QString& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return Fail(where + "." + key, "not a text");
        out = v.toString();
        if (out.size() > 4096)
            return Fail(where + "." + key, "too long");
        return true;
    }

    bool Flag(const QJsonObject& o, const char* key, const QString& where, bool& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return Fail(where + "." + key, "not true or false");
        out = v.toBool();
        return true;
    }

    template <size_t N>
    bool Numbers(const QJsonObject& o, const char* key, const QString& where, std::array<double, N>& out,
                 double limit = 1e6)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != int(N))
            return Fail(where + "." + key, QString("not a list of %1 numbers").arg(N));
        for (int i = 0; i < int(N); ++i) {
            const double d = a.at(i).toDouble(std::nan(""));
            if (!a.at(i).isDouble() || !std::isfinite(d) || std::fabs(d) > limit)
                return Fail(where + "." + key, "not a list of finite numbers");
            out[size_t(i)] = d;
        }
        return true;
    }

    bool Vector(const QJsonObject& o, const char* key, const QString& where, Eigen::Vector3d& out)
    {
        std::array<double, 3> a{{out.x(), out.y(), out.z()}};
        if (!Numbers(o, key, where, a, 1e4))
            return false;
        out = Eigen::Vector3d(a[0], a[1], a[2]);
        return true;
    }

    bool List(const QJsonObject& o, const char* key, const QString& where, QJsonArray& out, bool& present)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        present = !v.isUndefined();
        if (!present)
            return true;
        if (!v.isArray())
            return Fail(where + "." + key, "not a list");
        out = v.toArray();
        if (out.size() > kMaxListItems)
            return Fail(where + "." + key, "too many entries");
        return true;
    }

    bool Object(const QJsonValue& v, const QString& where, QJsonObject& out)
    {
        if (!v.isObject())
            return Fail(where, "not an object");
        out = v.toObject();
        return true;
    }

    // Rotation from "quaternion" [w, x, y, z] or "rotationDeg" [about x, y, z].
    bool Rotation(const QJsonObject& o, const QString& where, Eigen::Matrix3d& out)
    {
        std::array<double, 4> q{{1.0, 0.0, 0.0, 0.0}};
        std::array<double, 3> e{{0.0, 0.0, 0.0}};
        const bool hasQ = o.contains("quaternion");
        const bool hasE = o.contains("rotationDeg");
        if (hasQ && hasE)
            return Fail(where, "both quaternion and rotationDeg");
        if (hasQ) {
            if (!Numbers(o, "quaternion", where, q, 1e3))
                return false;
            Eigen::Quaterniond qq(q[0], q[1], q[2], q[3]);
            if (qq.norm() < 1e-9)
                return Fail(where + ".quaternion", "zero length");
            out = qq.normalized().toRotationMatrix();
        } else if (hasE) {
            if (!Numbers(o, "rotationDeg", where, e, 1e4))
                return false;
            out = (Eigen::AngleAxisd(e[2] * kPi / 180.0, Eigen::Vector3d::UnitZ()) *
                   Eigen::AngleAxisd(e[1] * kPi / 180.0, Eigen::Vector3d::UnitY()) *
                   Eigen::AngleAxisd(e[0] * kPi / 180.0, Eigen::Vector3d::UnitX()))
                      .toRotationMatrix();
        }
        return true;
    }

    bool Pose(const QJsonObject& o, const QString& where, simscene::Pose& pose)
    {
        return Vector(o, "position", where, pose.position) && Rotation(o, where, pose.rotation);
    }

    bool Model(const QJsonObject& o, const QString& where, int& model)
    {
        const QJsonValue v = o.value("model");
        if (v.isUndefined())
            return true;
        if (v.isString()) {
            const QString s = v.toString();
            if (s == "F200")
                model = kModelF200;
            else if (s == "R200")
                model = kModelR200;
            else if (s == "SR300")
                model = kModelSR300;
            else
                return Fail(where + ".model", "unknown model name");
            return true;
        }
        return Integer(o, "model", where, model, 0, 0x7FFFFFFF);
    }

    bool Lens(const QJsonObject& parent, const char* key, const QString& where, LensDesc& lens)
    {
        const QJsonValue v = parent.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        QJsonObject o;
        const QString at = where + "." + key;
        if (!Object(v, at, o))
            return false;
        if (!Number(o, "hfovDeg", at, lens.hfovDeg, 1.0, 170.0) || !Number(o, "vfovDeg", at, lens.vfovDeg, 1.0, 170.0))
            return false;
        if (!Numbers(o, "coeffs", at, lens.coeffs, 10.0))
            return false;
        QString model;
        if (!Text(o, "distortion", at, model))
            return false;
        if (model == "none")
            lens.model = simscene::Distortion::None;
        else if (model == "brown-conrady")
            lens.model = simscene::Distortion::BrownConrady;
        else if (model == "inverse-brown-conrady")
            lens.model = simscene::Distortion::InverseBrownConrady;
        else if (!model.isEmpty())
            return Fail(at + ".distortion", "unknown lens model");
        return true;
    }

    bool Profile(const QJsonValue& v, const QString& at, StreamProfileDesc& p)
    {
        QJsonObject o;
        if (!Object(v, at, o))
            return false;
        QString stream;
        QString format;
        double fps = p.fps;
        if (!Text(o, "stream", at, stream) || !Text(o, "format", at, format))
            return false;
        if (!Integer(o, "width", at, p.width, 1, kMaxImageSide) || !Integer(o, "height", at, p.height, 1, kMaxImageSide))
            return false;
        if (!Number(o, "fps", at, fps, 1.0, 1000.0))
            return false;
        p.fps = float(fps);
        if (stream == "color")
            p.stream = kStreamColor, p.format = PixelFormat::RGB32;
        else if (stream == "depth")
            p.stream = kStreamDepth, p.format = PixelFormat::Depth16;
        else if (stream == "infrared")
            p.stream = kStreamInfrared, p.format = PixelFormat::Y8;
        else
            return Fail(at + ".stream", "not color, depth or infrared");
        if (!format.isEmpty()) {
            const PixelFormat wanted = format == "RGB32" ? PixelFormat::RGB32
                                       : format == "Z16" ? PixelFormat::Depth16
                                       : format == "Y8"  ? PixelFormat::Y8
                                                         : PixelFormat(-1);
            if (wanted != p.format)
                return Fail(at + ".format", "not the stream's format");
        }
        if (p.width <= 0 || p.height <= 0)
            return Fail(at, "needs a width and a height");
        return true;
    }

    bool Faults(const QJsonObject& parent, const QString& where, ScriptedFaults& f)
    {
        const QJsonValue v = parent.value("faults");
        if (v.isUndefined())
            return true;
        QJsonObject o;
        const QString at = where + ".faults";
        if (!Object(v, at, o))
            return false;
        if (!Integer(o, "sensorLostAfterFrame", at, f.sensorLostAfterFrame, -1, 0x7FFFFFFF) ||
            !Flag(o, "refuseRecording", at, f.refuseRecording) ||
            !Flag(o, "refuseDepthControl", at, f.refuseDepthControl) || !Flag(o, "failProbe", at, f.failProbe) ||
            !Flag(o, "notReady", at, f.notReady))
            return false;
        QJsonArray refused;
        bool present = false;
        if (!List(o, "refusedProperties", at, refused, present))
            return false;
        for (int i = 0; i < refused.size(); ++i) {
            const double d = refused.at(i).toDouble(std::nan(""));
            if (!refused.at(i).isDouble() || d != std::floor(d) || std::fabs(d) > 0x7FFFFFFF)
                return Fail(at + ".refusedProperties", "not a list of property numbers");
            f.refusedProperties.push_back(int(d));
        }
        if (o.contains("reportedDepthControl")) {
            std::array<double, 10> r{};
            if (!Numbers(o, "reportedDepthControl", at, r, 2147483647.0))
                return false;
            for (size_t i = 0; i < r.size(); ++i) {
                if (r[i] != std::floor(r[i]))
                    return Fail(at + ".reportedDepthControl", "not whole numbers");
                f.reportedDepthControl[i] = int32_t(r[i]);
            }
            f.hasReportedDepthControl = true;
        }
        return true;
    }

    bool Camera(const QJsonValue& v, int index, CameraDesc& cam)
    {
        const QString at = QString("cameras[%1]").arg(index);
        QJsonObject o;
        if (!Object(v, at, o))
            return false;
        int model = kModelR200;
        if (!Model(o, at, model))
            return false;
        cam = DefaultCamera(model, QString("SIM%1").arg(index + 1, 4, 10, QChar('0')));
        if (!Text(o, "name", at, cam.name) || !Text(o, "serial", at, cam.serial) ||
            !Text(o, "pngFolder", at, cam.pngFolder))
            return false;
        if (!cam.pngFolder.isEmpty() && QDir::isRelativePath(cam.pngFolder) && !baseFolder.isEmpty())
            cam.pngFolder = QDir(baseFolder).filePath(cam.pngFolder);
        if (cam.serial.isEmpty())
            return Fail(at + ".serial", "empty");
        if (!Lens(o, "depthLens", at, cam.depthLens) || !Lens(o, "colorLens", at, cam.colorLens))
            return false;
        if (o.contains("depthDistortion")) {
            if (!Numbers(o, "depthDistortion", at, cam.depthLens.coeffs, 10.0))
                return false;
            if (cam.depthLens.model == simscene::Distortion::None)
                cam.depthLens.model = simscene::Distortion::InverseBrownConrady;
        }
        if (o.contains("extrinsic")) {
            QJsonObject e;
            if (!Object(o.value("extrinsic"), at + ".extrinsic", e))
                return false;
            if (!Vector(e, "translation", at + ".extrinsic", cam.colorFromDepth.translation) ||
                !Rotation(e, at + ".extrinsic", cam.colorFromDepth.rotation))
                return false;
        }
        QJsonArray list;
        bool present = false;
        if (!List(o, "profiles", at, list, present))
            return false;
        if (present) {
            cam.profiles.clear();
            for (int i = 0; i < list.size(); ++i) {
                StreamProfileDesc p;
                if (!Profile(list.at(i), at + QString(".profiles[%1]").arg(i), p))
                    return false;
                cam.profiles.push_back(p);
            }
        }
        if (!List(o, "extraProfiles", at, list, present))
            return false;
        for (int i = 0; present && i < list.size(); ++i) {
            StreamProfileDesc p;
            if (!Profile(list.at(i), at + QString(".extraProfiles[%1]").arg(i), p))
                return false;
            cam.profiles.push_back(p);
        }
        if (!List(o, "propertyRanges", at, list, present))
            return false;
        if (present) {
            cam.ranges.clear();
            for (int i = 0; i < list.size(); ++i) {
                const QString r = at + QString(".propertyRanges[%1]").arg(i);
                QJsonObject ro;
                if (!Object(list.at(i), r, ro))
                    return false;
                PropertyRange range;
                double mn = 0, mx = 0, st = 1, df = 0;
                if (!Integer(ro, "property", r, range.property, 0, 0x7FFFFFFF) ||
                    !Number(ro, "min", r, mn, -1e9, 1e9) || !Number(ro, "max", r, mx, -1e9, 1e9) ||
                    !Number(ro, "step", r, st, 0, 1e9) || !Number(ro, "default", r, df, -1e9, 1e9))
                    return false;
                if (mn > mx)
                    return Fail(r, "minimum above maximum");
                range.minimum = float(mn), range.maximum = float(mx), range.step = float(st), range.defaultValue = float(df);
                cam.ranges.push_back(range);
            }
        }
        if (o.contains("moduleVersion")) {
            std::array<double, 2> mv{};
            if (!Numbers(o, "moduleVersion", at, mv, 65535.0) || mv[0] < 0 || mv[1] < 0 ||
                mv[0] != std::floor(mv[0]) || mv[1] != std::floor(mv[1]))
                return Fail(at + ".moduleVersion", "not two whole numbers 0..65535");
            cam.moduleMajor = int(mv[0]);
            cam.moduleMinor = int(mv[1]);
        }
        return Faults(o, at, cam.faults);
    }

    bool Texture(const QJsonObject& parent, const QString& where, simscene::Texture& t)
    {
        const QJsonValue v = parent.value("texture");
        if (v.isUndefined())
            return true;
        QJsonObject o;
        const QString at = where + ".texture";
        if (!Object(v, at, o))
            return false;
        std::array<double, 3> a{{t.colorA.x(), t.colorA.y(), t.colorA.z()}};
        std::array<double, 3> b{{t.colorB.x(), t.colorB.y(), t.colorB.z()}};
        if (!Numbers(o, "colorA", at, a, 1.0) || !Numbers(o, "colorB", at, b, 1.0) ||
            !Number(o, "cellSize", at, t.cellSize, 0.0, 1e3))
            return false;
        t.colorA = Eigen::Vector3d(a[0], a[1], a[2]).cwiseAbs();
        t.colorB = Eigen::Vector3d(b[0], b[1], b[2]).cwiseAbs();
        return true;
    }

    bool Primitive(const QJsonValue& v, int index, simscene::Primitive& p)
    {
        const QString at = QString("scene.primitives[%1]").arg(index);
        QJsonObject o;
        if (!Object(v, at, o))
            return false;
        QString type;
        if (!Text(o, "type", at, type))
            return false;
        if (type == "plane")
            p.type = simscene::Primitive::Type::Plane;
        else if (type == "sphere")
            p.type = simscene::Primitive::Type::Sphere;
        else if (type == "box")
            p.type = simscene::Primitive::Type::Box;
        else
            return Fail(at + ".type", "not plane, sphere or box");
        double yaw = 0.0, spin = 0.0;
        std::array<double, 2> half{{0.0, 0.0}};
        if (!Vector(o, "center", at, p.center) || !Vector(o, "normal", at, p.normal) ||
            !Numbers(o, "halfSize", at, half, 1e4) || !Number(o, "radius", at, p.radius, 0.0, 1e4) ||
            !Vector(o, "halfExtents", at, p.halfExtents) || !Number(o, "yawDeg", at, yaw, -1e6, 1e6) ||
            !Number(o, "spinDegPerS", at, spin, -1e6, 1e6) || !Texture(o, at, p.texture))
            return false;
        p.halfSize = Eigen::Vector2d(std::fabs(half[0]), std::fabs(half[1]));
        p.halfExtents = p.halfExtents.cwiseAbs();
        p.yaw = yaw * kPi / 180.0;
        p.spin = spin * kPi / 180.0;
        if (p.type == simscene::Primitive::Type::Plane && p.normal.norm() < 1e-9)
            return Fail(at + ".normal", "zero length");
        if (p.type == simscene::Primitive::Type::Sphere && p.radius <= 0.0)
            return Fail(at + ".radius", "must be above 0");
        if (p.type == simscene::Primitive::Type::Box && p.halfExtents.minCoeff() <= 0.0)
            return Fail(at + ".halfExtents", "must be above 0");
        return true;
    }

    bool Path(const QJsonObject& root, simscene::CameraPath& path)
    {
        const QJsonValue v = root.value("path");
        if (v.isUndefined())
            return true;
        QJsonObject o;
        if (!Object(v, "path", o))
            return false;
        if (o.contains("orbit")) {
            QJsonObject orbit;
            if (!Object(o.value("orbit"), "path.orbit", orbit))
                return false;
            Eigen::Vector3d center(0.0, 0.0, 0.8);
            double radius = 0.8, amplitude = 30.0, speed = 10.0;
            if (!Vector(orbit, "center", "path.orbit", center) ||
                !Number(orbit, "radius", "path.orbit", radius, 0.0, 1e4) ||
                !Number(orbit, "amplitudeDeg", "path.orbit", amplitude, 0.0, 180.0) ||
                !Number(orbit, "speedDegPerS", "path.orbit", speed, 0.0, 1e4))
                return false;
            path = simscene::CameraPath::Orbit(center, radius, amplitude, speed);
            return true;
        }
        QJsonArray list;
        bool present = false;
        if (!List(o, "keyframes", "path", list, present))
            return false;
        if (present) {
            std::vector<simscene::Keyframe> keys;
            for (int i = 0; i < list.size(); ++i) {
                const QString at = QString("path.keyframes[%1]").arg(i);
                QJsonObject k;
                simscene::Keyframe key;
                if (!Object(list.at(i), at, k) || !Number(k, "time", at, key.time, 0.0, 1e7) ||
                    !Pose(k, at, key.pose))
                    return false;
                keys.push_back(key);
            }
            if (keys.empty())
                return Fail("path.keyframes", "empty");
            path = simscene::CameraPath::FromKeyframes(std::move(keys));
            return true;
        }
        const QJsonValue frames = o.value("frames");
        if (!frames.isUndefined()) {
            if (!frames.isArray())
                return Fail("path.frames", "not a list");
            const QJsonArray f = frames.toArray();
            if (f.isEmpty() || f.size() > kMaxPathFrames)
                return Fail("path.frames", "empty or too long");
            std::vector<simscene::Pose> poses;
            for (int i = 0; i < f.size(); ++i) {
                const QString at = QString("path.frames[%1]").arg(i);
                QJsonObject k;
                simscene::Pose pose;
                if (!Object(f.at(i), at, k) || !Pose(k, at, pose))
                    return false;
                poses.push_back(pose);
            }
            path = simscene::CameraPath::FromFrames(std::move(poses));
            return true;
        }
        simscene::Pose fixed;
        if (!Pose(o, "path", fixed))
            return false;
        path = simscene::CameraPath::Fixed(fixed);
        return true;
    }
};

void AddProfile(CameraDesc& cam, int stream, int w, int h, float fps)
{
    StreamProfileDesc p;
    p.stream = stream;
    p.width = w;
    p.height = h;
    p.fps = fps;
    p.format = stream == kStreamColor ? PixelFormat::RGB32 : stream == kStreamDepth ? PixelFormat::Depth16 : PixelFormat::Y8;
    cam.profiles.push_back(p);
}

} // namespace

DepthControlRecord DefaultDepthControl()
{
    return DepthControlRecord{{5, 5, 192, 1, 512, 6, 24, 27, 7, 24}};
}

QString ModelName(int modelCode)
{
    switch (modelCode) {
    case kModelF200: return QStringLiteral("F200");
    case kModelR200: return QStringLiteral("R200");
    case kModelSR300: return QStringLiteral("SR300");
    default: return QStringLiteral("Unknown");
    }
}

CameraDesc DefaultCamera(int modelCode, const QString& serial)
{
    CameraDesc cam;
    cam.model = modelCode;
    cam.serial = serial;
    cam.name = QStringLiteral("Intel(R) RealSense(TM) 3D Camera (%1) (simulated)").arg(ModelName(modelCode));
    const bool r200 = modelCode == kModelR200;
    const int dw = r200 ? 628 : 640;
    const int dh = r200 ? 468 : 480;
    AddProfile(cam, kStreamColor, 1920, 1080, 30.0f);
    AddProfile(cam, kStreamColor, 1280, 720, 30.0f);
    AddProfile(cam, kStreamDepth, dw, dh, 30.0f);
    AddProfile(cam, kStreamInfrared, dw, dh, 30.0f);
    if (r200) {
        // Only at 60 frames per second.
        AddProfile(cam, kStreamColor, 640, 480, 60.0f);
        AddProfile(cam, kStreamDepth, 480, 360, 60.0f);
        AddProfile(cam, kStreamInfrared, 480, 360, 60.0f);
    }
    cam.depthLens.hfovDeg = r200 ? 59.0 : 73.0;
    cam.depthLens.vfovDeg = r200 ? 46.0 : 59.0;
    cam.depthLens.model = simscene::Distortion::InverseBrownConrady;
    cam.colorLens.hfovDeg = 70.0;
    cam.colorLens.vfovDeg = 43.0;
    cam.colorLens.model = simscene::Distortion::BrownConrady;
    cam.colorFromDepth.translation = Eigen::Vector3d(0.025, 0.0, 0.0);
    cam.ranges.assign(std::begin(kDefaultRanges), std::end(kDefaultRanges));
    switch (modelCode) {
    case kModelF200: cam.moduleMajor = 1, cam.moduleMinor = 4; break;
    case kModelR200: cam.moduleMajor = 2, cam.moduleMinor = 0; break;
    case kModelSR300: cam.moduleMajor = 3, cam.moduleMinor = 0; break;
    default: break;
    }
    return cam;
}

HardwareDescription BuiltInHardware()
{
    HardwareDescription hw;
    hw.cameras.push_back(DefaultCamera(kModelR200, QStringLiteral("SIM0001")));
    hw.scene = simscene::BuiltInScene();
    hw.path = simscene::BuiltInPath();
    return hw;
}

bool ParseHardwareDescription(const QByteArray& json, HardwareDescription& out, QString& error)
{
    return ParseHardwareDescription(json, QString(), out, error);
}

bool ParseHardwareDescription(const QByteArray& json, const QString& baseFolder, HardwareDescription& out,
                              QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QString("not JSON: %1 at %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!doc.isObject()) {
        error = "the description is not a JSON object";
        return false;
    }
    const QJsonObject root = doc.object();
    Reader reader;
    reader.baseFolder = baseFolder;
    HardwareDescription hw = BuiltInHardware();
    QJsonArray cameras;
    bool present = false;
    bool ok = reader.List(root, "cameras", "description", cameras, present);
    if (ok && present) {
        if (cameras.size() > kMaxCameras)
            ok = reader.Fail("cameras", "more than 16 cameras");
        hw.cameras.clear();
        for (int i = 0; ok && i < cameras.size(); ++i) {
            CameraDesc cam;
            ok = reader.Camera(cameras.at(i), i, cam);
            for (const CameraDesc& other : hw.cameras)
                if (ok && other.serial == cam.serial)
                    ok = reader.Fail(QString("cameras[%1].serial").arg(i), "repeats another camera's serial");
            if (ok)
                hw.cameras.push_back(cam);
        }
    }
    if (ok && root.contains("scene")) {
        QJsonObject scene;
        QJsonArray prims;
        ok = reader.Object(root.value("scene"), "scene", scene) &&
             reader.List(scene, "primitives", "scene", prims, present);
        if (ok && present) {
            hw.scene.primitives.clear();
            for (int i = 0; ok && i < prims.size(); ++i) {
                simscene::Primitive p;
                ok = reader.Primitive(prims.at(i), i, p);
                if (ok)
                    hw.scene.primitives.push_back(p);
            }
        }
    }
    ok = ok && reader.Path(root, hw.path);
    double seed = double(hw.seed);
    ok = ok && reader.Number(root, "noiseSigmaMm", "description", hw.noiseSigmaMm, 0.0, 1000.0) &&
         reader.Number(root, "seed", "description", seed, 0.0, 9007199254740992.0);
    if (!ok) {
        error = reader.error;
        return false;
    }
    hw.seed = uint64_t(seed);
    out = std::move(hw);
    return true;
}

} // namespace simrs
