#pragma once

#include <Eigen/Core>

#include <vector>

namespace simscene {

// World frame: x right, y down, z forward, metres; the vertical axis is y.

// A surface pattern: two colours in squares of `cellSize` metres (one colour
// when cellSize is 0). Colours are RGB in 0..1.
struct Texture
{
    Eigen::Vector3d colorA{0.8, 0.8, 0.8};
    Eigen::Vector3d colorB{0.2, 0.2, 0.2};
    double cellSize = 0.0;
};

struct Primitive
{
    enum class Type { Plane, Sphere, Box, Cylinder };
    Type type = Type::Plane;
    Eigen::Vector3d center = Eigen::Vector3d::Zero();
    // Plane: its normal before turning and its half width (along the
    // horizontal tangent) and half height (along the other); 0 = unbounded.
    Eigen::Vector3d normal{0.0, 0.0, -1.0};
    Eigen::Vector2d halfSize = Eigen::Vector2d::Zero();
    // Sphere and cylinder.
    double radius = 0.0;
    // Cylinder: `center` is the middle of its base, `normal` points from
    // the base to the top, `height` is its length along it; both ends are
    // closed by discs coloured by `capTexture`.
    double height = 0.0;
    Texture capTexture;
    // Box: half extents along its own axes before turning.
    Eigen::Vector3d halfExtents = Eigen::Vector3d::Zero();
    // Turning about the vertical axis through the centre: yaw(t) = yaw +
    // spin * t (radians, radians per second).
    double yaw = 0.0;
    double spin = 0.0;
    Texture texture;
};

struct Hit
{
    double distance = 0.0; // along the unit ray
    Eigen::Vector3d point = Eigen::Vector3d::Zero();
    Eigen::Vector3d normal = Eigen::Vector3d::Zero(); // facing the ray
    Eigen::Vector3d color = Eigen::Vector3d::Zero();  // albedo at the point
};

struct TriangleMesh
{
    std::vector<Eigen::Vector3d> vertices;
    std::vector<Eigen::Vector3i> triangles;
};

class Scene
{
public:
    std::vector<Primitive> primitives;

    // The nearest surface along origin + s * direction (direction of unit
    // length) at time t seconds; false when the ray meets nothing.
    bool Cast(const Eigen::Vector3d& origin, const Eigen::Vector3d& direction, double t, Hit& hit) const;

    // The same for many rays of one moment: the primitives' turns at t,
    // computed once, and the albedo only when asked for.
    std::vector<Eigen::Matrix3d> TurnsAt(double t) const;
    bool CastTurned(const std::vector<Eigen::Matrix3d>& turns, const Eigen::Vector3d& origin,
                    const Eigen::Vector3d& direction, Hit& hit, bool wantColor) const;

    // Triangles of the scene at time t. Spheres get `segments` slices and
    // segments / 2 stacks; unbounded planes become squares of `planeExtent`
    // metres on a side.
    TriangleMesh Tessellate(double t, int segments = 128, double planeExtent = 100.0) const;
};

// The tangents a plane's texture follows: u horizontal where possible, then
// v = normal x u. Patterns placed on a plane from outside use the same axes.
void PlaneAxes(const Eigen::Vector3d& normal, Eigen::Vector3d& u, Eigen::Vector3d& v);

// A wall at 1.5 m, a sphere of radius 0.15 m at 0.8 m and a turning box
// beside it, all textured.
Scene BuiltInScene();

} // namespace simscene
