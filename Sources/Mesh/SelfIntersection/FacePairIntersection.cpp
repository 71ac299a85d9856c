// Which faces of the store intersect: box candidates, then an orientation
// based triangle-triangle test (Guigue-Devillers) in which faces that share
// points are judged by what they share, so neighbours meeting at a point or
// along an edge do not count. The predicates use a static error filter and
// answer 0 when it cannot decide.
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = SelfIntersectionRemover::Point;
using Point2 = SelfIntersectionRemover::Point2;

// Below this many boxes on either side the segment tree hands over to the
// two-way scan. The pairs found do not depend on it, only the work does: on
// face boxes, whose neighbours overlap in all three dimensions, the scan
// costs less than further splitting well above the box routine's own
// cutoff of 5 (a fourth of the time at 2000 on 90k faces).
constexpr int kCutoff = 2000;

// Gives the long sign conditions below a short name. A 0 means that r is on the line through p and
// q, or too near it to decide.
int O(const Point2& p, const Point2& q, const Point2& r) { return SelfIntersectionRemover::Orient2D(p, q, r); }

} // namespace

// Takes the sign of the determinant of q-p, r-p and s-p: 1 when s lies on the side the normal
// (q-p) x (r-p) points to, -1 on the other side, 0 in the plane or undecided. With p = (0,0,0), q
// = (1,0,0), r = (0,1,0), s = (0,0,1) the determinant is 1. Swapping two arguments flips the sign,
// so callers must keep the order of their points.
int SelfIntersectionRemover::Orient3D(const Point& p, const Point& q, const Point& r, const Point& s)
{
    // Widening before the subtraction keeps digits that a float difference could round away.
    const double qx = double(q.x) - double(p.x), qy = double(q.y) - double(p.y), qz = double(q.z) - double(p.z);
    const double rx = double(r.x) - double(p.x), ry = double(r.y) - double(p.y), rz = double(r.z) - double(p.z);
    const double sx = double(s.x) - double(p.x), sy = double(s.y) - double(p.y), sz = double(s.z) - double(p.z);
    const double det = (qx * ry - qy * rx) * sz - (qx * sy - qy * sx) * rz + (rx * sy - ry * sx) * qz;
    const double mx = std::max({std::fabs(qx), std::fabs(rx), std::fabs(sx)});
    const double my = std::max({std::fabs(qy), std::fabs(ry), std::fabs(sy)});
    const double mz = std::max({std::fabs(qz), std::fabs(rz), std::fabs(sz)});
    const double smallest = std::min({mx, my, mz}), largest = std::max({mx, my, mz});
    // The comparisons are negated so that a NaN in either value also ends here. Four points with
    // the same x give smallest = 0, and their true determinant is 0 as well.
    if (!(smallest >= 1e-97) || !(largest < 1e102))
        return 0;
    // The bound grows with the extents: 1 by 1 by 1 gives about 5.1e-15, 1000 by 1000 by 1000
    // about 5.1e-6. A NaN determinant fails both comparisons and yields 0.
    const double eps = 5.11071278299733e-15 * mx * my * mz;
    return det > eps ? 1 : det < -eps ? -1 : 0;
}

// Returns 1 when p, q, r turn counter-clockwise, as (0,0), (1,0), (0,1) do, and -1 when they turn
// clockwise. The filter works as in Orient3D, with two extents instead of three.
int SelfIntersectionRemover::Orient2D(const Point2& p, const Point2& q, const Point2& r)
{
    const double qx = double(q.x) - double(p.x), qy = double(q.y) - double(p.y);
    const double rx = double(r.x) - double(p.x), ry = double(r.y) - double(p.y);
    const double det = qx * ry - rx * qy;
    const double mx = std::max(std::fabs(qx), std::fabs(rx));
    const double my = std::max(std::fabs(qy), std::fabs(ry));
    if (!(std::min(mx, my) >= 1e-146) || !(std::max(mx, my) < 1e153))
        return 0;
    const double eps = 8.88720573725928e-16 * mx * my;
    return det > eps ? 1 : det < -eps ? -1 : 0;
}

// Picks the axis to drop when a face is flattened. Dropping the largest normal component keeps the
// most area, so a proper face does not collapse to a line. (0.5, -0.8, 0.1) gives 1; on a tie the
// lower axis wins, and a zero normal gives 0.
int SelfIntersectionRemover::DominantAxis(const float normal[3])
{
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[axis]))
            axis = k;
    return axis;
}

// Axis 1 yields (x, z) rather than the cyclic (z, x), which mirrors the picture. Winding after
// projection therefore says nothing about the face, and ProjectFace sets it anew.
SelfIntersectionRemover::Point2 SelfIntersectionRemover::ProjectPoint(const Point& point, int axis)
{
    switch (axis) {
    case 0:
        return {point.y, point.z};
    case 1:
        return {point.x, point.z};
    default:
        return {point.x, point.y};
    }
}

// Returns the corners counter-clockwise, which the sign tests on the result need. After the swap,
// t[1] and t[2] no longer match the face's corners 1 and 2. A projection without a decided winding
// is swapped too and stays undecided.
SelfIntersectionRemover::Triangle2 SelfIntersectionRemover::ProjectFace(int32_t face, int axis) const
{
    Triangle2 t = {ProjectPoint(CornerPoint(face, 0), axis), ProjectPoint(CornerPoint(face, 1), axis),
                   ProjectPoint(CornerPoint(face, 2), axis)};
    if (Orient2D(t[0], t[1], t[2]) != 1)
        std::swap(t[1], t[2]);
    return t;
}

// Sorts the pair by the number of shared point indices; points with equal coordinates but
// different indices do not count as shared. Touching counts as intersecting, apart from the
// contact that the shared points themselves force.
bool SelfIntersectionRemover::FacesIntersect(int32_t a, int32_t b) const
{
    if (a == b)
        return false;
    const Face& fa = GetFace(a);
    const Face& fb = GetFace(b);
    int shared = 0;
    int matchOfA[3] = {-1, -1, -1}, matchOfB[3] = {-1, -1, -1};
    // For a = (4,7,9) and b = (9,2,4) this finds shared = 2, with both match tables {2,-1,0}. The
    // free corners are then index 1 in each: point 7 and point 2.
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (fa.v[j] == fb.v[k]) {
                ++shared;
                matchOfA[j] = k;
                matchOfB[k] = j;
            }
    if (shared == 1) {
        for (int j = 0; j < 3; ++j)
            if (matchOfA[j] >= 0)
                return SharedVertexIntersect(a, b, j, matchOfA[j]);
        return false;
    }
    if (shared == 2) {
        int aFree = 0, bFree = 0;
        while (aFree < 3 && matchOfA[aFree] >= 0)
            ++aFree;
        while (bFree < 3 && matchOfB[bFree] >= 0)
            ++bFree;
        if (aFree == 3 || bFree == 3)
            return false;
        const int32_t aStar = fa.v[aFree], bStar = fb.v[bFree];
        // Faces folding about a shared edge meet only when they lie in one
        // plane and one covers the other's apex.
        if (Orient3D(CornerPoint(a, 0), CornerPoint(a, 1), CornerPoint(a, 2), GetPoint(bStar)) != 0
            && Orient3D(CornerPoint(b, 0), CornerPoint(b, 1), CornerPoint(b, 2), GetPoint(aStar)) != 0)
            return false;
        // Reached when at least one apex gave 0, so an undecided sign also leads to the flat test.
        // With the shared edge (0,0,0)-(1,0,0) and a's apex (0,1,0), a b apex at (0.2,0.2,0) is
        // covered and counts; at (0,-1,0) neither apex is covered.
        return PointInFace2D(a, bStar) || PointInFace2D(b, aStar);
    }
    // Faces over the same three points coincide, whichever way each one winds.
    if (shared == 3)
        return true;
    // More than three matches need a face that names a point twice, such as (4,4,7) against
    // (4,4,9) with four.
    if (shared != 0)
        return false;

    // First a's corners are placed against b's plane, then b's against a's. Three corners strictly
    // on one side of the other plane end the search at once.
    const ApexResult first = ApexPairs(a, b);
    if (first.kind == ApexResult::kSeparate)
        return false;
    if (first.kind == ApexResult::kCoplanar)
        return CoplanarFacesIntersect(a, b);
    const ApexResult second = ApexPairs(b, a);
    if (second.kind == ApexResult::kSeparate)
        return false;
    // The first call found a non-zero sign, so b spans a plane, while a's corners gave only zeros
    // here. Passing b first makes its normal choose the projection axis.
    if (second.kind == ApexResult::kCoplanar)
        return CoplanarFacesIntersect(b, a);
    // Both faces cut the line common to the two planes in an interval; the two signs say whether
    // the intervals overlap, and 0 means they touch. The second test takes w before z on purpose,
    // as the reverse order would flip its sign. For b = (0,0,0), (4,0,0), (0,4,0) and a = (1,1,1),
    // (1,1,-1), (2,1,-1) the determinants are -16 and -12, so the faces intersect.
    return Orient3D(GetPoint(first.x), GetPoint(first.y), GetPoint(second.x), GetPoint(second.y)) <= 0
           && Orient3D(GetPoint(first.z), GetPoint(first.w), GetPoint(second.w), GetPoint(second.z)) <= 0;
}

// Finds the corner of a that b's plane parts from the other two. With kUp the apex has sign 0 or 1
// and the others 0 or -1; kDown is the mirror case. Signs (1,-1,-1) give apex 0 and kUp, (1,1,-1)
// give apex 2 and kDown, (0,1,0) give apex 1 and kUp.
SelfIntersectionRemover::ApexResult SelfIntersectionRemover::ApexPairs(int32_t a, int32_t b) const
{
    const Point& b0 = CornerPoint(b, 0);
    const Point& b1 = CornerPoint(b, 1);
    const Point& b2 = CornerPoint(b, 2);
    const int s0 = Orient3D(b0, b1, b2, CornerPoint(a, 0));
    const int s1 = Orient3D(b0, b1, b2, CornerPoint(a, 1));
    const int s2 = Orient3D(b0, b1, b2, CornerPoint(a, 2));
    enum { kUp, kDown };
    ApexResult result;
    int apex = -1, kind = kUp;
    if (s0 == -1) {
        if (s1 == -1) {
            // Three equal non-zero signs hand back the result as constructed, with no points
            // filled in.
            if (s2 == -1)
                return result;
            apex = 2, kind = kUp;
        } else {
            apex = s2 == -1 ? 1 : 0;
            kind = s2 == -1 ? kUp : kDown;
        }
    } else if (s0 == 1) {
        if (s1 == 1) {
            if (s2 == 1)
                return result;
            apex = 2, kind = kDown;
        } else {
            apex = s2 == 1 ? 1 : 0;
            kind = s2 == 1 ? kDown : kUp;
        }
    } else if (s1 == -1) {
        apex = s2 == -1 ? 0 : 1;
        kind = s2 == -1 ? kUp : kDown;
    } else if (s1 == 1) {
        apex = s2 == 1 ? 0 : 1;
        kind = s2 == 1 ? kDown : kUp;
    } else {
        // Three zeros mean a common plane, or a face b too thin to decide a side.
        if (s2 == 0) {
            result.kind = ApexResult::kCoplanar;
            return result;
        }
        apex = 2;
        kind = s2 == -1 ? kDown : kUp;
    }
    const Face& face = GetFace(a);
    // Taking the other two corners cyclically keeps the winding of the face, on which the final
    // signs depend.
    const int32_t p = face.v[apex], q = face.v[(apex + 1) % 3], r = face.v[(apex + 2) % 3];
    result.kind = ApexResult::kPairs;
    if (kind == kUp) {
        result.x = p, result.y = q, result.z = r, result.w = p;
    } else {
        // The kDown order already contains the reversal needed for an apex below the plane, so
        // FacesIntersect uses one pair of tests for every mix of kinds.
        result.x = r, result.y = p, result.z = p, result.w = q;
    }
    return result;
}

// Both faces must be flattened along the same axis, or their 2D positions could not be compared.
bool SelfIntersectionRemover::CoplanarFacesIntersect(int32_t a, int32_t b) const
{
    const int axis = DominantAxis(GetFace(a).normal);
    return CoplanarTest(ProjectFace(a, axis), ProjectFace(b, axis));
}

// Expects both triangles counter-clockwise and finds where p1 lies relative to the second: inside,
// beyond one edge, or beyond two edges that meet in a corner. Zeros count as inside, so contact
// along a border is an intersection.
bool SelfIntersectionRemover::CoplanarTest(const Triangle2& first, const Triangle2& second) const
{
    const Point2 &p1 = first[0], &q1 = first[1], &r1 = first[2];
    const Point2 &p2 = second[0], &q2 = second[1], &r2 = second[2];
    // For p1 beyond the single edge R2 to P2; the third corner is not needed.
    auto edgeTest = [&](const Point2& P2, const Point2& R2) {
        if (O(R2, P2, q1) >= 0) {
            if (O(p1, P2, q1) >= 0)
                return O(p1, q1, R2) >= 0;
            if (O(q1, r1, P2) >= 0)
                return O(r1, p1, P2) >= 0;
            return false;
        }
        // Here q1 is beyond the edge too, so r1 alone can bring the first triangle across it. If
        // r1 stays beyond as well, the edge separates the two.
        if (O(R2, P2, r1) >= 0 && O(p1, P2, r1) >= 0)
            return O(p1, r1, R2) >= 0 ? true : O(q1, r1, R2) >= 0;
        return false;
    };
    // For p1 beyond both edges that meet at R2; callers rotate the corners so that this one comes
    // last.
    auto vertexTest = [&](const Point2& P2, const Point2& Q2, const Point2& R2) {
        if (O(R2, P2, q1) >= 0) {
            if (O(R2, Q2, q1) <= 0) {
                if (O(p1, P2, q1) > 0)
                    return O(p1, Q2, q1) <= 0;
                return O(p1, P2, r1) >= 0 && O(q1, r1, P2) >= 0;
            }
            if (O(p1, Q2, q1) <= 0)
                return O(R2, Q2, r1) <= 0 && O(q1, r1, Q2) >= 0;
            return false;
        }
        if (O(R2, P2, r1) >= 0) {
            if (O(q1, r1, R2) >= 0)
                return O(p1, P2, r1) >= 0;
            return O(q1, r1, Q2) >= 0 && O(R2, r1, Q2) >= 0;
        }
        return false;
    };
    // With the second triangle (0,0), (4,0), (0,4) and the first (1,-1), (3,-1), (1,1), p1 is
    // beyond p2q2 alone. That leads to edgeTest(q2, p2), where r1 = (1,1) is across the edge and
    // the answer is true.
    if (O(p2, q2, p1) >= 0) {
        if (O(q2, r2, p1) >= 0)
            return O(r2, p2, p1) >= 0 ? true : edgeTest(p2, r2);
        return O(r2, p2, p1) >= 0 ? edgeTest(r2, q2) : vertexTest(p2, q2, r2);
    }
    if (O(q2, r2, p1) >= 0)
        return O(r2, p2, p1) >= 0 ? edgeTest(q2, p2) : vertexTest(q2, r2, p2);
    return vertexTest(r2, p2, q2);
}

// Ignores the distance from the face along the dropped axis, so the caller must have reason to
// take the point as lying in the plane. Points on the border count as inside.
bool SelfIntersectionRemover::PointInFace2D(int32_t face, int32_t point) const
{
    const int axis = DominantAxis(GetFace(face).normal);
    const Triangle2 t = ProjectFace(face, axis);
    const Point2 v = ProjectPoint(GetPoint(point), axis);
    return O(t[0], t[1], v) >= 0 && O(t[1], t[2], v) >= 0 && O(t[2], t[0], v) >= 0;
}

// The shared point is contact by itself, so the edge opposite to it in each face is tested against
// the other face instead.
bool SelfIntersectionRemover::SharedVertexIntersect(int32_t a, int32_t b, int cornerA, int cornerB) const
{
    const int32_t a1 = FacePoint(a, (cornerA + 1) % 3), a2 = FacePoint(a, (cornerA + 2) % 3);
    const int32_t b1 = FacePoint(b, (cornerB + 1) % 3), b2 = FacePoint(b, (cornerB + 2) % 3);
    bool coplanar = false;
    if (SegmentFaceIntersect(a, b1, b2, coplanar))
        return true;
    // In one plane, b's edge can miss a while a's edge lies inside b, so the test is repeated the
    // other way round.
    if (coplanar)
        return SegmentFace2D(b, a1, a2);
    coplanar = false;
    if (SegmentFaceIntersect(b, a1, a2, coplanar))
        return true;
    return coplanar && SegmentFace2D(a, b1, b2);
}

// Orders the ends so that the helpers get x on the positive side or in the plane and y on the
// negative side or in the plane. The flag coplanar is set but not cleared here, so the caller must
// start it at false.
bool SelfIntersectionRemover::SegmentFaceIntersect(int32_t face, int32_t a, int32_t b, bool& coplanar) const
{
    const Point& f0 = CornerPoint(face, 0);
    const Point& f1 = CornerPoint(face, 1);
    const Point& f2 = CornerPoint(face, 2);
    const int sa = Orient3D(f0, f1, f2, GetPoint(a));
    const int sb = Orient3D(f0, f1, f2, GetPoint(b));
    if (sa == sb && sa != 0)
        return false;
    if (sa == -1)
        return sb == 1 ? SegmentCrossingFace(face, b, a) : SegmentTouchingFace(face, b, a, coplanar);
    if (sa == 1)
        return sb == -1 ? SegmentCrossingFace(face, a, b) : SegmentTouchingFace(face, a, b, coplanar);
    if (sb == -1)
        return SegmentTouchingFace(face, a, b, coplanar);
    if (sb == 1)
        return SegmentTouchingFace(face, b, a, coplanar);
    coplanar = true;
    return SegmentFace2D(face, a, b);
}

// With x above and y below, the segment passes through the face when no edge gives 1; a 0 is a hit
// on the border. X = (1,1,1), Y = (1,1,-1) and the face (0,0,0), (4,0,0), (0,4,0) give
// determinants -8, -16, -8. Swapping the ends would turn all three signs round.
bool SelfIntersectionRemover::SegmentCrossingFace(int32_t face, int32_t x, int32_t y) const
{
    const Point& X = GetPoint(x);
    const Point& Y = GetPoint(y);
    return Orient3D(X, Y, CornerPoint(face, 0), CornerPoint(face, 1)) != 1
           && Orient3D(X, Y, CornerPoint(face, 1), CornerPoint(face, 2)) != 1
           && Orient3D(X, Y, CornerPoint(face, 2), CornerPoint(face, 0)) != 1;
}

bool SelfIntersectionRemover::SegmentTouchingFace(int32_t face, int32_t x, int32_t y, bool& coplanar) const
{
    const Point& X = GetPoint(x);
    const Point& Y = GetPoint(y);
    const int values[3] = {Orient3D(X, Y, CornerPoint(face, 0), CornerPoint(face, 1)),
                           Orient3D(X, Y, CornerPoint(face, 1), CornerPoint(face, 2)),
                           Orient3D(X, Y, CornerPoint(face, 2), CornerPoint(face, 0))};
    const int zeros = int(values[0] == 0) + int(values[1] == 0) + int(values[2] == 0);
    // One zero is a hit on an edge line, and the signs still decide. Two or more mean that the
    // line runs through a corner or that the case is too flat, so the 2D test takes over and
    // SharedVertexIntersect is told to try the other direction.
    if (zeros <= 1)
        return values[0] != 1 && values[1] != 1 && values[2] != 1;
    coplanar = true;
    return SegmentFace2D(face, x, y);
}

// Takes the sides of the three corners relative to the line from A to B. If the line meets the
// triangle, A must not be past the edge where it leaves, and B must not be short of the edge where
// it enters. The branches choose these two edges; which end is tested first varies.
bool SelfIntersectionRemover::SegmentFace2D(int32_t face, int32_t a, int32_t b) const
{
    const int axis = DominantAxis(GetFace(face).normal);
    const Triangle2 t = ProjectFace(face, axis);
    const Point2 &P = t[0], &Q = t[1], &R = t[2];
    const Point2 A = ProjectPoint(GetPoint(a), axis), B = ProjectPoint(GetPoint(b), axis);
    const int w = O(A, B, P), h = O(A, B, Q), o = O(A, B, R);
    int turn = 0;
    const Point2 *T = nullptr, *U1 = nullptr, *U2 = nullptr;
    // Keeps addresses only, so the arguments must be the named points above and not temporaries.
    auto pick = [&](int value, const Point2& third, const Point2& u1, const Point2& u2) {
        turn = value;
        T = &third;
        U1 = &u1;
        U2 = &u2;
    };
    if (w == -1) {
        if (h == -1) {
            if (o == -1)
                return false;
            // For P = (0,0), Q = (4,0), R = (0,4), A = (1,1), B = (5,1) the signs are -1, -1, 1. A
            // is inside QR and B inside RP, so they meet; with A = (4,1) the turn is -1 and they
            // do not.
            pick(O(Q, R, A), B, R, P);
        } else if (h == 1) {
            if (o == 1)
                pick(O(P, Q, A), B, R, P);
            else
                pick(O(P, Q, A), B, Q, R);
        } else if (o == -1) {
            pick(O(P, Q, A), B, Q, R);
        } else {
            pick(O(P, Q, A), B, R, P);
        }
    } else if (w == 1) {
        if (h != 1) {
            if (o == 1)
                pick(O(P, Q, B), A, Q, R);
            else
                pick(O(P, Q, B), A, R, P);
        } else {
            if (o == 1)
                return false;
            pick(O(Q, R, B), A, R, P);
        }
    } else if (h == -1) {
        if (o == -1)
            pick(O(P, Q, B), A, R, P);
        else
            pick(O(P, Q, B), A, Q, R);
    } else if (h == 1) {
        if (o == 1)
            pick(O(P, Q, A), B, R, P);
        else
            pick(O(P, Q, A), B, Q, R);
    } else if (o == 1) {
        pick(O(Q, R, A), B, R, P);
    } else {
        pick(O(Q, R, B), A, R, P);
    }
    if (turn == -1)
        return false;
    return O(*U1, *U2, *T) >= 0;
}

// Covers the faces first to end - 1 and stores the face index as the id, which is how a pair leads
// back to its faces. Deleted faces get boxes too; FilterIntersectingPairs drops them later.
std::vector<IntersectionBox> SelfIntersectionRemover::MakeFaceBoxes(int32_t first, int32_t end) const
{
    std::vector<IntersectionBox> boxes;
    boxes.reserve(static_cast<size_t>(std::max(0, end - first)));
    for (int32_t i = first; i < end; ++i) {
        IntersectionBox box;
        const Point* corners[3] = {&CornerPoint(i, 0), &CornerPoint(i, 1), &CornerPoint(i, 2)};
        for (int d = 0; d < 3; ++d) {
            // Indexes from x, so Point must keep x, y and z adjacent and in this order.
            const float a = (&corners[0]->x)[d], b = (&corners[1]->x)[d], c = (&corners[2]->x)[d];
            box.lo[d] = std::min({a, b, c});
            box.hi[d] = std::max({a, b, c});
        }
        box.id = i;
        boxes.push_back(box);
    }
    return boxes;
}

// Appends the boxes of the faces from first on to kept, then looks for pairs with at least one new
// face. With faces 0 to 2 kept and 3 and 4 added, an overlap of 3 and 4 is reported in both
// orders, one of 1 and 4 once.
IntersectionPairs SelfIntersectionRemover::CandidatePairs(std::vector<IntersectionBox>& kept, int32_t first) const
{
    std::vector<IntersectionBox> added = MakeFaceBoxes(first, FaceCount());
    // Must be read before the insert, which would make kept non-empty.
    const bool allNew = kept.empty();
    kept.insert(kept.end(), added.begin(), added.end());
    IntersectionPairs pairs;
    if (allNew) {
        // The two sets are one: each overlapping pair of the set, found once,
        // stands for the two ways of taking one face from each set, in the
        // order the set against set search would give them.
        IntersectionPairs once;
        BoxesIntersector::IntersectAll(kCutoff, added.data(), added.data() + added.size(), once);
        pairs.reserve(2 * once.size());
        for (const IntersectionPair& pair : once) {
            pairs.push_back(pair);
            pairs.emplace_back(pair.second, pair.first);
        }
        return pairs;
    }
    // kept already holds copies of the added boxes, so pairs among the new faces are found as
    // well; equal ids keep a box from meeting its own copy. The search reorders both vectors, so a
    // box is known by its id and not by its position.
    BoxesIntersector::IntersectSets(kCutoff, added.data(), added.data() + added.size(), kept.data(),
                                    kept.data() + kept.size(), pairs);
    return pairs;
}

// Keeps the order of the candidates. The deletion checks come first, so the geometric test runs on
// live faces only, and a pair listed in both orders is judged twice.
IntersectionPairs SelfIntersectionRemover::FilterIntersectingPairs(const IntersectionPairs& candidates) const
{
    IntersectionPairs kept;
    for (const IntersectionPair& pair : candidates)
        if (!IsFaceDeleted(pair.first) && !IsFaceDeleted(pair.second) && FacesIntersect(pair.first, pair.second))
            kept.push_back(pair);
    kept.shrink_to_fit();
    return kept;
}

// Starts with no kept boxes, so overlapping faces reach the filter in both orders. An empty result
// can also mean that the faces failed the validity check.
IntersectionPairs SelfIntersectionRemover::FindIntersectingPairs() const
{
    if (!FacesAreValid())
        return {};
    std::vector<IntersectionBox> kept;
    return FilterIntersectingPairs(CandidatePairs(kept, 0));
}
