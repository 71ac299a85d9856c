#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The CPU half of seam blending for one (target, neighbour) view pair: from
// the pair's three texture-space renders (the target's faces, the seam
// edges in the neighbour's colours and the seam edges in white, each
// W x H x 4 bytes, a pixel set when its byte 0 is non-zero) it marks the
// band of radius r about the seams inside the target's faces and solves a
// Poisson equation there, keeping the target's own gradients while taking
// the neighbour's colours along the seam. Bytes 0 .. 2 change; pixels
// outside the band, the seam and its one-pixel rim keep their bytes.
//
// The band, its system's matrix and the matrix's factorisation depend on
// the faces and the seam alone, the right-hand side on the colours: a Plan
// holds the first part, made from the mask and the edge mask, and Finish
// adds the colours. Blend does both at once.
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

    // What a pair's blend needs of its faces and seam: made once, read by
    // Finish only, so plans of many pairs may be made at once and a plan
    // finished on any thread.
    class Plan
    {
    public:
        Plan();
        ~Plan();
        Plan(Plan&&) noexcept;
        Plan& operator=(Plan&&) noexcept;

        // Solved when Finish rewrites the target; NoBand and Singular leave
        // it as it is.
        Outcome Result() const { return m_outcome; }
        const Window& PlanWindow() const { return m_window; }
        // The seam's pixels inside the window, row-major: Finish takes one
        // colour of the neighbour for each, in this order.
        const std::vector<uint32_t>& SeamPixels() const { return m_seamPixels; }
        int Variables() const { return static_cast<int>(m_pixels.size()); }

    private:
        friend class SeamBand;
        struct Factor;
        Outcome m_outcome = Outcome::NoBand;
        Window m_window;
        std::vector<uint32_t> m_seamPixels;
        // Each rim pixel (outside the faces, next to the seam) with the seam
        // pixel, by its place in m_seamPixels, whose colour it takes last.
        std::vector<std::pair<uint32_t, uint32_t>> m_rim;
        std::vector<uint32_t> m_pixels; // variable -> pixel
        // Per variable its in-image neighbours up, left, down, right: the
        // pixel, and what the system takes for it beyond the difference:
        // a variable v (kBandNeighbour - v) a matrix entry, kOwnColour the
        // target's own bytes, 0 or more the colour of that seam pixel.
        std::vector<uint32_t> m_neighbourStart; // variables + 1
        std::vector<uint32_t> m_neighbourPixel;
        std::vector<int32_t> m_neighbourSource;
        std::unique_ptr<Factor> m_factor;
    };
    static constexpr int32_t kBandNeighbour = -2;
    static constexpr int32_t kOwnColour = -1;

    SeamBand(int width, int height, int radius);

    // Rewrites target (W x H x 4 bytes) in place for one pair.
    Outcome Blend(uint8_t* target, const Renders& renders);

    // The first half of Blend: marks the band and assembles its system
    // (size 0 without a band); the target is not changed.
    void Assemble(const uint8_t* target, const Renders& renders, System& system);

    // The band of the last Blend or Assemble: 255 in bytes 0 .. 2 of each
    // band pixel.
    const std::vector<uint8_t>& FatEdge() const { return m_fatEdge; }

    // The plan of a pair from its mask and edge mask (renders' edgeTexture
    // is not read), its system factorised. Reads only the renders: plans
    // may be made on several threads at once.
    void MakePlan(const Renders& renders, Plan& plan) const;
    // The second half: the neighbour's colours for the plan's seam pixels
    // (three bytes each, in its order) and the target's bytes inside the
    // plan's window give the band's values; band, seam and rim are written
    // into the target. Returns the plan's result, or Singular when the
    // solve fails; the target changes only when it answers Solved. Reads
    // and writes the target inside the window alone.
    Outcome Finish(const Plan& plan, uint8_t* target, const uint8_t* seamColours) const;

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
    // The pixels a drawing of these segments may light: their pixel bounds
    // with the same room for a line's rasterisation, not grown.
    Window ReachOfSegments(const float* vertices, size_t vertexCount, size_t stride) const;
    // Whether `inner` lies inside `outer` (an empty inner always does).
    static bool Holds(const Window& outer, const Window& inner);

private:
    // Segment bounds as WindowOfSegments finds them, grown by `grow` pixels.
    Window BoundsOfSegments(const float* vertices, size_t vertexCount, size_t stride, double grow) const;
    // The band inside the window as 0/1 marks, one a window pixel.
    std::vector<uint8_t> MarkBand(const Renders& renders, const Window& window) const;
    // Everything of the plan but the factorisation.
    void Lay(const Renders& renders, Plan& plan) const;
    void Factorise(Plan& plan) const;
    void MarkFatEdge(const Plan& plan);
    static std::vector<uint8_t> SeamColours(const Plan& plan, const uint8_t* edgeTexture);
    void Triplets(const Plan& plan, std::vector<Triplet>& triplets) const;
    // The right-hand sides in the order the system has always summed them.
    void RightHandSides(const Plan& plan, const uint8_t* target, const uint8_t* seamColours,
                        std::vector<double> rhs[3]) const;

    int m_width;
    int m_height;
    int m_radius;
    std::vector<uint8_t> m_fatEdge;
    Window m_lastWindow;
};
