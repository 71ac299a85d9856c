/*
 * Computes signs of twice the signed area of vertex triples and builds the orientation, segment
 * and containment tests on them, beside angle measures and coordinate orders. Every member reads
 * m_vertices by index without a range check, so callers must pass valid indices. The class header
 * includes this one at its end, which lets either header be included first.
 */
#pragma once

// The geometric predicates of DelaunayTriangulator, defined here so that the
// construction's inner loops, which call them millions of times from other
// files, get them inlined. Each keeps its float evaluation order: inlining
// changes no rounding (no fused multiply-add is generated for this target).
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include <algorithm>
#include <cmath>

namespace triangulator {

namespace predicates {

// Twice the signed area, positive for a counter-clockwise triple: (0,0), (1,0), (0,1) gives 1 * 1
// - 0 * 0 = 1.
inline float Orient(const DelaunayTriangulator::Vertex& i, const DelaunayTriangulator::Vertex& j,
                    const DelaunayTriangulator::Vertex& k)
{
    return (j.x - i.x) * (k.y - i.y) - (j.y - i.y) * (k.x - i.x);
}

} // namespace predicates

inline bool DelaunayTriangulator::IsLeftTurn(int i, int j, int k) const
{
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[j];
    const Vertex& c = m_vertices[k];
    // Rounding depends on which corner is subtracted, so all three rotations must agree. A nearly
    // flat triple can therefore be neither a left turn nor collinear.
    return predicates::Orient(a, b, c) > 0.0f && predicates::Orient(b, c, a) > 0.0f && predicates::Orient(c, a, b) > 0.0f;
}

inline bool DelaunayTriangulator::IsCollinear(int i, int j, int k) const
{
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[j];
    const Vertex& c = m_vertices[k];
    // One zero rotation is enough, which keeps this and IsLeftTurn from both holding.
    return predicates::Orient(a, b, c) == 0.0f || predicates::Orient(b, c, a) == 0.0f || predicates::Orient(c, a, b) == 0.0f;
}

inline bool DelaunayTriangulator::IsOnSegment(int i, int j, int k) const
{
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[j];
    const Vertex& c = m_vertices[k];
    // A product is zero at an end, so k equal to i or j counts as on the segment.
    return IsCollinear(i, j, k) && (b.x - c.x) * (a.x - c.x) <= 0.0f && (b.y - c.y) * (a.y - c.y) <= 0.0f;
}

inline bool DelaunayTriangulator::IsBetween(int ia, int im, int ib) const
{
    const Vertex& a = m_vertices[ia];
    const Vertex& m = m_vertices[im];
    const Vertex& b = m_vertices[ib];
    // x decides unless m and a share it; collinearity is not tested, so the answer means something
    // only for m on the line a-b.
    if (m.x > a.x)
        return m.x <= b.x;
    if (m.x < a.x)
        return m.x >= b.x;
    if (m.y > a.y)
        return m.y <= b.y;
    if (m.y < a.y)
        return m.y >= b.y;
    return true;
}

inline bool DelaunayTriangulator::SegmentsCross(int a, int b, int c, int d) const
{
    const Vertex& va = m_vertices[a];
    const Vertex& vb = m_vertices[b];
    const Vertex& vc = m_vertices[c];
    const Vertex& vd = m_vertices[d];
    // Only strictly equal signs reject: touching ends count as crossing, and so do collinear
    // segments, even disjoint ones.
    if (predicates::Orient(va, vb, vc) * predicates::Orient(va, vb, vd) > 0.0f)
        return false;
    if (predicates::Orient(vc, vd, va) * predicates::Orient(vc, vd, vb) > 0.0f)
        return false;
    return true;
}

inline bool DelaunayTriangulator::ContainsPoint(int a, int b, int c, int p) const
{
    const int v[3] = {a, b, c};
    const Vertex& vp = m_vertices[p];
    for (int k = 0; k < 3; ++k) {
        const Vertex& v0 = m_vertices[v[k]];
        const Vertex& v1 = m_vertices[v[(k + 1) % 3]];
        // Rejects corners and points on a side's extension. On side (0,0)-(4,0), x = 6 gives 6 * 2
        // >= 0 and is out; x = 2 gives 2 * -2 < 0 and stays.
        if (IsCollinear(v[(k + 1) % 3], v[k], p) && (vp.x - v0.x) * (vp.x - v1.x) >= 0.0f
            && (vp.y - v0.y) * (vp.y - v1.y) >= 0.0f)
            return false;
    }
    for (int k = 0; k < 3; ++k) {
        // The side is passed reversed, so a left turn means p is outside; this needs a, b, c
        // counter-clockwise.
        if (IsLeftTurn(v[(k + 1) % 3], v[k], p))
            return false;
    }
    return true;
}

inline float DelaunayTriangulator::CosAt(int i, int j, int k) const
{
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[j];
    const Vertex& c = m_vertices[k];
    const float ux = a.x - b.x, uy = a.y - b.y;
    const float vx = c.x - b.x, vy = c.y - b.y;
    const float lu = std::sqrt(ux * ux + uy * uy);
    const float lv = std::sqrt(vx * vx + vy * vy);
    // The angle is at j. A zero-length side divides 0 by 0 and yields NaN.
    return (ux / lu) * (vx / lv) + (uy / lu) * (vy / lv);
}

inline float DelaunayTriangulator::SinAt(int i, int j, int k) const
{
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[j];
    const Vertex& c = m_vertices[k];
    const float ux = a.x - b.x, uy = a.y - b.y;
    const float vx = c.x - b.x, vy = c.y - b.y;
    const float lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    // Positive when i, j, k run counter-clockwise. SinNumerator repeats this numerator and must
    // keep its rounding.
    return (uy * vx - vy * ux) / lengths;
}

inline float DelaunayTriangulator::MaxCosine(int i, int j, int k) const
{
    // The largest cosine belongs to the smallest angle. With -1 first, a NaN cosine never wins the
    // comparison.
    return std::max({-1.0f, CosAt(j, i, k), CosAt(i, j, k), CosAt(i, k, j)});
}

inline bool DelaunayTriangulator::LessXY(int a, int b) const
{
    const Vertex& va = m_vertices[a];
    const Vertex& vb = m_vertices[b];
    // Exact ties fall to y, so only coincident points compare equal.
    return va.x < vb.x || (va.x == vb.x && va.y < vb.y);
}

inline bool DelaunayTriangulator::LessYX(int a, int b) const
{
    const Vertex& va = m_vertices[a];
    const Vertex& vb = m_vertices[b];
    return va.y < vb.y || (va.y == vb.y && va.x < vb.x);
}

} // namespace triangulator
