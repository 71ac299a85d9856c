/*
 * Casts rays against a list of simple solids and turns the same solids into a triangle mesh. Each
 * primitive stands at its centre and is turned about the vertical axis by yaw plus spin times the
 * time. Cast works out these turns and passes them to CastTurned, which tries every primitive and
 * keeps the nearest hit; a caller with many rays at one time can call TurnsAt once and reuse the
 * result. The per-shape functions write the hit only when they succeed, and wantColor lets them
 * skip the texture work.
 */
#include "Sources/Device/RealSense/Scene/Scene.h"

#include <Eigen/Geometry>

#include <cmath>
#include <limits>

namespace simscene {

// Builds two unit axes that span the plane, u horizontal. For the normal (0, 0, -1) they are u =
// (-1, 0, 0) and v = (0, 1, 0). CastPlane and Tessellate both use it, so halfSize means the same
// directions in each.
void PlaneAxes(const Eigen::Vector3d& normal, Eigen::Vector3d& u, Eigen::Vector3d& v)
{
    Eigen::Vector3d horizontal = Eigen::Vector3d::UnitY().cross(normal);
    // A vertical normal has no horizontal cross product to normalise, so the x axis stands in.
    if (horizontal.norm() < 1e-9)
        horizontal = Eigen::Vector3d::UnitX();
    u = horizontal.normalized();
    v = normal.cross(u).normalized();
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// Hits at or below this distance are ignored, so a ray that starts on a surface does not meet that
// same surface at its origin.
constexpr double kMinDistance = 1e-6;

// A positive angle turns +z towards +x. The casts apply it to offsets from the primitive's centre,
// so objects spin in place.
Eigen::Matrix3d YawMatrix(double angle)
{
    return Eigen::AngleAxisd(angle, Eigen::Vector3d::UnitY()).toRotationMatrix();
}

// A checkerboard over two surface coordinates; a cell size of zero or less gives plain colorA.
Eigen::Vector3d Pattern(const Texture& texture, double s, double t)
{
    if (texture.cellSize <= 0.0)
        return texture.colorA;
    // Rounding down rather than towards zero keeps the cells on both sides of 0 distinct. With
    // cells of 0.2, s = -0.1 and t = 0.1 give i = -1 and j = 0, an odd sum and so colorB.
    const long long i = static_cast<long long>(std::floor(s / texture.cellSize));
    const long long j = static_cast<long long>(std::floor(t / texture.cellSize));
    return ((i + j) & 1) ? texture.colorB : texture.colorA;
}

bool CastPlane(const Primitive& p, const Eigen::Matrix3d& turn, const Eigen::Vector3d& o,
               const Eigen::Vector3d& d, Hit& hit, bool wantColor)
{
    const Eigen::Vector3d n = (turn * p.normal).normalized();
    const double denom = n.dot(d);
    // A ray parallel to the plane has no single crossing, and the division below would blow up.
    if (std::fabs(denom) < 1e-12)
        return false;
    const double s = n.dot(p.center - o) / denom;
    if (s <= kMinDistance)
        return false;
    const Eigen::Vector3d point = o + s * d;
    Eigen::Vector3d u, v;
    PlaneAxes(n, u, v);
    const double a = u.dot(point - p.center);
    const double b = v.dot(point - p.center);
    // A half size of zero or less leaves the plane unbounded along that axis.
    if (p.halfSize.x() > 0.0 && std::fabs(a) > p.halfSize.x())
        return false;
    if (p.halfSize.y() > 0.0 && std::fabs(b) > p.halfSize.y())
        return false;
    hit.distance = s;
    hit.point = point;
    // The normal is turned to face the ray's origin, so a plane can be seen from both sides. The
    // other shapes do the same.
    hit.normal = denom < 0.0 ? n : Eigen::Vector3d(-n);
    if (wantColor)
        hit.color = Pattern(p.texture, a, b);
    return true;
}

bool CastSphere(const Primitive& p, const Eigen::Matrix3d& turn, const Eigen::Vector3d& o,
                const Eigen::Vector3d& d, Hit& hit, bool wantColor)
{
    const Eigen::Vector3d oc = o - p.center;
    const double b = oc.dot(d);
    const double c = oc.squaredNorm() - p.radius * p.radius;
    const double disc = b * b - c;
    if (disc < 0.0)
        return false;
    const double root = std::sqrt(disc);
    double s = -b - root;
    // The near crossing is behind the origin when the ray starts inside the sphere; the exit point
    // then counts as the hit.
    if (s <= kMinDistance)
        s = -b + root;
    if (s <= kMinDistance)
        return false;
    hit.distance = s;
    hit.point = o + s * d;
    const Eigen::Vector3d outward = (hit.point - p.center) / p.radius;
    hit.normal = outward.dot(d) < 0.0 ? outward : Eigen::Vector3d(-outward);
    if (!wantColor)
        return true;
    // Texture in the sphere's own frame so it turns with it: longitude and
    // latitude measured as arc lengths.
    const Eigen::Vector3d local = turn.transpose() * outward;
    const double longitude = std::atan2(local.x(), local.z()) * p.radius;
    // Rounding can push the component slightly past 1, where asin would return NaN.
    const double latitude = std::asin(std::max(-1.0, std::min(1.0, local.y()))) * p.radius;
    hit.color = Pattern(p.texture, longitude, latitude);
    return true;
}

bool CastBox(const Primitive& p, const Eigen::Matrix3d& turn, const Eigen::Vector3d& o,
             const Eigen::Vector3d& d, Hit& hit, bool wantColor)
{
    // Slab test in the box's own frame.
    const Eigen::Vector3d lo = turn.transpose() * (o - p.center);
    const Eigen::Vector3d ld = turn.transpose() * d;
    // The interval of the ray inside all slabs handled so far. It starts unbounded and shrinks
    // with each axis, and the box is missed once it is empty. The axis indices remember which pair
    // of faces set each end, which later gives the normal.
    double near = -std::numeric_limits<double>::infinity();
    double far = std::numeric_limits<double>::infinity();
    int nearAxis = -1;
    int farAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const double h = p.halfExtents[axis];
        // A ray parallel to this pair of faces either misses the box or is not limited by them, so
        // the interval stays as it is.
        if (std::fabs(ld[axis]) < 1e-15) {
            if (std::fabs(lo[axis]) > h)
                return false;
            continue;
        }
        double t0 = (-h - lo[axis]) / ld[axis];
        double t1 = (h - lo[axis]) / ld[axis];
        // A negative direction component meets the upper face first; the swap keeps t0 as the
        // entry.
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > near) {
            near = t0;
            nearAxis = axis;
        }
        if (t1 < far) {
            far = t1;
            farAxis = axis;
        }
        if (near > far)
            return false;
    }
    double s = near;
    int axis = nearAxis;
    // An origin inside the box, or a box behind it, has no entry ahead. The exit is tried instead,
    // and it too is rejected if it lies behind.
    if (s <= kMinDistance) {
        s = far;
        axis = farAxis;
    }
    // The axis is still -1 only if all three slabs were skipped, as with a zero direction.
    if (s <= kMinDistance || axis < 0)
        return false;
    const Eigen::Vector3d localPoint = lo + s * ld;
    Eigen::Vector3d localNormal = Eigen::Vector3d::Zero();
    // The hit lies on one of the two faces across this axis, and the sign of its coordinate tells
    // which.
    localNormal[axis] = localPoint[axis] > 0.0 ? 1.0 : -1.0;
    const Eigen::Vector3d n = turn * localNormal;
    hit.distance = s;
    hit.point = o + s * d;
    hit.normal = n.dot(d) < 0.0 ? n : Eigen::Vector3d(-n);
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    if (wantColor)
        hit.color = Pattern(p.texture, localPoint[a] + p.halfExtents[a], localPoint[b] + p.halfExtents[b]);
    return true;
}

// The centre is the middle of the base disc, and the solid reaches from there to height along the
// turned normal. Side and end discs compete for the smallest distance in best.
bool CastCylinder(const Primitive& p, const Eigen::Matrix3d& turn, const Eigen::Vector3d& o,
                  const Eigen::Vector3d& d, Hit& hit, bool wantColor)
{
    const Eigen::Vector3d axis = (turn * p.normal).normalized();
    const Eigen::Vector3d w = o - p.center;
    double best = std::numeric_limits<double>::infinity();
    Eigen::Vector3d bestNormal = Eigen::Vector3d::Zero();
    bool onCap = false;
    // The side: the ray's part across the axis meets the circle.
    const Eigen::Vector3d dp = d - d.dot(axis) * axis;
    const Eigen::Vector3d wp = w - w.dot(axis) * axis;
    const double a = dp.squaredNorm();
    // A ray along the axis never crosses the side, so only the end discs can stop it.
    if (a > 1e-15) {
        const double b = wp.dot(dp);
        const double c = wp.squaredNorm() - p.radius * p.radius;
        const double disc = b * b - a * c;
        if (disc >= 0.0) {
            const double root = std::sqrt(disc);
            // Both roots are needed: the nearer may lie behind the origin or beyond the ends while
            // the farther still meets the inside of the wall.
            for (const double s : {(-b - root) / a, (-b + root) / a}) {
                const double along = (w + s * d).dot(axis);
                if (s > kMinDistance && s < best && along >= 0.0 && along <= p.height) {
                    best = s;
                    bestNormal = (wp + s * dp) / p.radius;
                    onCap = false;
                }
            }
        }
    }
    // The two end discs.
    const double denom = d.dot(axis);
    if (std::fabs(denom) > 1e-12) {
        for (const double level : {0.0, p.height}) {
            const double s = (level - w.dot(axis)) / denom;
            // Skipping anything not nearer than best lets a disc replace the side hit only when it
            // comes first.
            if (s <= kMinDistance || s >= best)
                continue;
            const Eigen::Vector3d q = w + s * d;
            if ((q - q.dot(axis) * axis).squaredNorm() <= p.radius * p.radius) {
                best = s;
                // The outward direction is along the axis at the top and against it at the base.
                bestNormal = level > 0.0 ? axis : Eigen::Vector3d(-axis);
                onCap = true;
            }
        }
    }
    if (!std::isfinite(best))
        return false;
    hit.distance = best;
    hit.point = o + best * d;
    hit.normal = bestNormal.dot(d) < 0.0 ? bestNormal : Eigen::Vector3d(-bestNormal);
    if (wantColor) {
        // Taken in the object's own frame so the pattern turns with the cylinder. The side is
        // measured as arc length around and height along the axis.
        const Eigen::Vector3d local = turn.transpose() * (hit.point - p.center);
        if (onCap)
            hit.color = Pattern(p.capTexture, local.x(), local.z());
        else
            hit.color = Pattern(p.texture, std::atan2(local.x(), local.z()) * p.radius, (hit.point - p.center).dot(axis));
    }
    return true;
}

// Appends four corners around the centre c, with u and v as half edges, and two triangles sharing
// the diagonal from c - u - v to c + u + v. Indices start at the current vertex count, so shapes
// can be added one after another to the same mesh.
void AddQuad(TriangleMesh& mesh, const Eigen::Vector3d& c, const Eigen::Vector3d& u, const Eigen::Vector3d& v)
{
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back(c - u - v);
    mesh.vertices.push_back(c + u - v);
    mesh.vertices.push_back(c + u + v);
    mesh.vertices.push_back(c - u + v);
    mesh.triangles.emplace_back(base, base + 1, base + 2);
    mesh.triangles.emplace_back(base, base + 2, base + 3);
}

} // namespace

bool Scene::Cast(const Eigen::Vector3d& origin, const Eigen::Vector3d& direction, double t, Hit& hit) const
{
    return CastTurned(TurnsAt(t), origin, direction, hit, true);
}

// One matrix per primitive in list order, which CastTurned relies on to pair them by index.
std::vector<Eigen::Matrix3d> Scene::TurnsAt(double t) const
{
    std::vector<Eigen::Matrix3d> turns;
    turns.reserve(primitives.size());
    for (const Primitive& p : primitives)
        turns.push_back(YawMatrix(p.yaw + p.spin * t));
    return turns;
}

// The turns must come from the current list of primitives, since extra entries on either side are
// skipped. On a miss hit is left unchanged, and without wantColor its colour is not computed.
bool Scene::CastTurned(const std::vector<Eigen::Matrix3d>& turns, const Eigen::Vector3d& origin,
                       const Eigen::Vector3d& direction, Hit& hit, bool wantColor) const
{
    bool found = false;
    Hit candidate;
    for (size_t i = 0; i < primitives.size() && i < turns.size(); ++i) {
        const Primitive& p = primitives[i];
        const Eigen::Matrix3d& turn = turns[i];
        bool met = false;
        switch (p.type) {
        case Primitive::Type::Plane: met = CastPlane(p, turn, origin, direction, candidate, wantColor); break;
        case Primitive::Type::Sphere: met = CastSphere(p, turn, origin, direction, candidate, wantColor); break;
        case Primitive::Type::Box: met = CastBox(p, turn, origin, direction, candidate, wantColor); break;
        case Primitive::Type::Cylinder:
            met = CastCylinder(p, turn, origin, direction, candidate, wantColor);
            break;
        }
        // The strict comparison lets the earlier primitive win when two are equally far.
        if (met && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

// Builds the mesh of all primitives as they stand at time t. Textures are not carried over. Fewer
// than 4 segments are raised to 4, and planeExtent is the full edge length given to a plane that
// is unbounded in a direction.
TriangleMesh Scene::Tessellate(double t, int segments, double planeExtent) const
{
    TriangleMesh mesh;
    segments = std::max(segments, 4);
    for (const Primitive& p : primitives) {
        const Eigen::Matrix3d turn = YawMatrix(p.yaw + p.spin * t);
        switch (p.type) {
        case Primitive::Type::Plane: {
            Eigen::Vector3d u, v;
            PlaneAxes((turn * p.normal).normalized(), u, v);
            const double hu = p.halfSize.x() > 0.0 ? p.halfSize.x() : 0.5 * planeExtent;
            const double hv = p.halfSize.y() > 0.0 ? p.halfSize.y() : 0.5 * planeExtent;
            AddQuad(mesh, p.center, u * hu, v * hv);
            break;
        }
        case Primitive::Type::Sphere: {
            const int stacks = segments / 2;
            const int base = static_cast<int>(mesh.vertices.size());
            // Rows run from pole to pole, both included, with one vertex per segment. Four
            // segments give 2 stacks, 3 rows, 12 vertices and 16 triangles. The turn is not
            // applied, as it would not change the shape.
            for (int i = 0; i <= stacks; ++i) {
                const double theta = kPi * i / stacks;
                for (int j = 0; j < segments; ++j) {
                    const double phi = 2.0 * kPi * j / segments;
                    mesh.vertices.push_back(p.center + p.radius * Eigen::Vector3d(std::sin(theta) * std::cos(phi),
                                                                                   std::cos(theta),
                                                                                   std::sin(theta) * std::sin(phi)));
                }
            }
            for (int i = 0; i < stacks; ++i) {
                for (int j = 0; j < segments; ++j) {
                    const int a = base + i * segments + j;
                    // The modulo joins the last column to the first. At each pole a row's vertices
                    // practically coincide, so one triangle of each pair there has almost no area.
                    const int b = base + i * segments + (j + 1) % segments;
                    const int c = a + segments;
                    const int e = b + segments;
                    mesh.triangles.emplace_back(a, c, b);
                    mesh.triangles.emplace_back(b, c, e);
                }
            }
            break;
        }
        case Primitive::Type::Box: {
            for (int axis = 0; axis < 3; ++axis) {
                for (int sign = -1; sign <= 1; sign += 2) {
                    Eigen::Vector3d n = Eigen::Vector3d::Zero();
                    Eigen::Vector3d u = Eigen::Vector3d::Zero();
                    Eigen::Vector3d v = Eigen::Vector3d::Zero();
                    const int a = (axis + 1) % 3;
                    const int b = (axis + 2) % 3;
                    // n reaches from the box centre to the face centre, while u and v span the
                    // face. Each of the six faces gets its own four corners, 24 vertices in all.
                    n[axis] = sign * p.halfExtents[axis];
                    u[a] = p.halfExtents[a];
                    v[b] = p.halfExtents[b];
                    AddQuad(mesh, p.center + turn * n, turn * u, turn * v);
                }
            }
            break;
        }
        case Primitive::Type::Cylinder: {
            const Eigen::Vector3d axis = (turn * p.normal).normalized();
            Eigen::Vector3d u, v;
            PlaneAxes(axis, u, v);
            const Eigen::Vector3d top = p.center + p.height * axis;
            const int base = static_cast<int>(mesh.vertices.size());
            // The two disc centres take the first two places, followed by a base and top rim pair
            // for each segment. The index arithmetic below depends on this order.
            mesh.vertices.push_back(p.center);
            mesh.vertices.push_back(top);
            for (int j = 0; j < segments; ++j) {
                const double phi = 2.0 * kPi * j / segments;
                const Eigen::Vector3d rim = p.radius * (std::cos(phi) * u + std::sin(phi) * v);
                mesh.vertices.push_back(p.center + rim);
                mesh.vertices.push_back(top + rim);
            }
            for (int j = 0; j < segments; ++j) {
                const int lo = base + 2 + 2 * j;
                const int hi = lo + 1;
                // Wraps to the first pair after the last: with 4 segments, j = 3 has lo = base + 8
                // and nextLo = base + 2.
                const int nextLo = base + 2 + 2 * ((j + 1) % segments);
                const int nextHi = nextLo + 1;
                mesh.triangles.emplace_back(lo, nextLo, hi);
                mesh.triangles.emplace_back(hi, nextLo, nextHi);
                mesh.triangles.emplace_back(base, nextLo, lo);
                mesh.triangles.emplace_back(base + 1, hi, nextHi);
            }
            break;
        }
        }
    }
    return mesh;
}

Scene BuiltInScene()
{
    Scene scene;
    Primitive wall;
    wall.type = Primitive::Type::Plane;
    wall.center = Eigen::Vector3d(0.0, 0.0, 1.5);
    // Faces the origin. The casts flip normals as needed, so the sign here only affects the
    // directions of the texture axes.
    wall.normal = Eigen::Vector3d(0.0, 0.0, -1.0);
    wall.halfSize = Eigen::Vector2d(3.0, 2.0);
    wall.texture = Texture{Eigen::Vector3d(0.85, 0.8, 0.7), Eigen::Vector3d(0.35, 0.3, 0.25), 0.2};
    scene.primitives.push_back(wall);

    Primitive sphere;
    sphere.type = Primitive::Type::Sphere;
    // Also the centre that BuiltInPath orbits, so the sphere stays in the middle of the view; the
    // two have to be changed together.
    sphere.center = Eigen::Vector3d(0.0, 0.0, 0.8);
    sphere.radius = 0.15;
    sphere.texture = Texture{Eigen::Vector3d(0.9, 0.2, 0.15), Eigen::Vector3d(0.95, 0.9, 0.3), 0.05};
    scene.primitives.push_back(sphere);

    Primitive box;
    box.type = Primitive::Type::Box;
    box.center = Eigen::Vector3d(0.35, 0.05, 1.0);
    box.halfExtents = Eigen::Vector3d(0.08, 0.08, 0.08);
    // 15 degrees per second in radians, a full turn every 24 seconds.
    box.spin = 15.0 * kPi / 180.0;
    box.texture = Texture{Eigen::Vector3d(0.2, 0.4, 0.9), Eigen::Vector3d(0.9, 0.9, 0.9), 0.04};
    scene.primitives.push_back(box);
    return scene;
}

} // namespace simscene
