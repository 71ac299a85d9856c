#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The CPU half of seam blending for one (target, neighbour) view pair: from
// the pair's three texture-space renders (the target's faces, the seam
// edges in the neighbour's colours and the seam edges in white, each
// W x H x 4 bytes, a pixel set when its byte 0 is non-zero) it marks the
// band of radius r about the seams inside the target's faces and solves a
// Poisson equation there, keeping the target's own gradients while taking
// the neighbour's colours along the seam. Bytes 0 .. 2 change; pixels
// outside the band, the seam and its one-pixel rim keep their bytes.
class SeamBand
{
public:
    enum class Outcome {
        NoBand,   // no pixel in the band: the target is unchanged
        Solved,   // the band was solved and the target rewritten
        Singular, // the band's system could not be factorised: unchanged
    };

    // The seam's bounding box grown by everything a pair can touch: the
    // band, its equations' neighbours and the seam's outward copy. Blend
    // reads and writes the target inside it alone, so pairs of one target
    // whose windows do not meet may blend at the same time.
    struct Window
    {
        int top = 0, bottom = 0, left = 0, right = 0; // half-open
        bool Empty() const { return top >= bottom || left >= right; }
        bool Meets(const Window& other) const
        {
            return !Empty() && !other.Empty() && top < other.bottom && other.top < bottom && left < other.right
                && other.left < right;
        }
    };
    struct Renders
    {
        const uint8_t* mask = nullptr;
        const uint8_t* edgeTexture = nullptr;
        const uint8_t* edgeMask = nullptr;
        // WindowOf(edgeMask), when the caller has it already.
        const Window* window = nullptr;
    };

    // The band's sparse system: one variable per band pixel in row-major
    // order, coefficients as triplets (duplicates add up), one right-hand
    // side per colour channel.
    struct Triplet
    {
        int row = 0;
        int column = 0;
        double value = 0.0;
    };
    struct System
    {
        int size = 0;
        std::vector<Triplet> triplets;
        std::vector<double> rhs[3];
        std::vector<size_t> pixels; // variable -> pixel index
    };

    SeamBand(int width, int height, int radius);

    // Rewrites target (W x H x 4 bytes) in place for one pair.
    Outcome Blend(uint8_t* target, const Renders& renders);

    // The first half of Blend: marks the band and assembles its system
    // (size 0 without a band); the target is not changed.
    void Assemble(const uint8_t* target, const Renders& renders, System& system);

    // The band of the last Blend: 255 in bytes 0 .. 2 of each band pixel.
    const std::vector<uint8_t>& FatEdge() const { return m_fatEdge; }

    // The window of a pair from its edge mask (empty without a seam).
    Window WindowOf(const uint8_t* edgeMask) const;
    // The same, looking only at the edge mask's pixels inside `within`:
    // equal to the whole frame's when every seam pixel lies inside, as it
    // does for WindowOfSegments of the seam's segments.
    Window WindowOf(const uint8_t* edgeMask, const Window& within) const;
    // A window that holds the window of any rendering of these seam
    // segments, found before they are drawn: their pixel bounds with room
    // for a line's rasterisation, grown as WindowOf grows. Vertices are
    // (u, v) texture coordinates at the start of every `stride` floats, a
    // pixel row r holding v = 1 - (r + 0.5) / H; a coordinate that is not
    // finite gives the whole frame, no vertex an empty window.
    Window WindowOfSegments(const float* vertices, size_t vertexCount, size_t stride) const;
    // Whether `inner` lies inside `outer` (an empty inner always does).
    static bool Holds(const Window& outer, const Window& inner);

private:
    void FindWindow(const Renders& renders);
    void MarkBandAndSeam(const uint8_t* target, const Renders& renders);
    void BuildSystem(const uint8_t* target, System& system) const;
    bool Solve(const System& system);
    void ExtendSeamOutward(const Renders& renders);

    int m_width;
    int m_height;
    int m_radius;
    std::vector<uint8_t> m_fatEdge;
    std::vector<uint8_t> m_composite;
    Window m_window;
};
