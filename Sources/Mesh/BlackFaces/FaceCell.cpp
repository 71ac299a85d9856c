/*
 * Builds the small triangular texture of one face from the colours on its edge nodes. The
 * constructor places the nodes, the caller sets colouredEdges and the edge colours, Interpolate
 * blends them into the interior, and Render draws the result. Interpolate must run before Render,
 * which also uses interior colours to pad edges that have no samples.
 */
#include "Sources/Mesh/BlackFaces/FaceCell.h"

#include <algorithm>
#include <cstdlib>

namespace vblack {

// Texel (3, 2) gives (3, 4, 4). The nodes stay within 0..6, as the table index requires; texel (6,
// 0) would give a middle value of -1, and no node is placed there.
std::array<int, 3> LatticeCoordinates(int row, int column)
{
    return {row, 5 - row + column, 6 - column};
}

// Between two nodes the largest difference equals the sum of the other two, so the entry counts
// lattice steps: (3, 4, 4) to (0, 5, 6) differs by 3, 1, 2 and gives 3. The loop nesting must
// match TableIndex.
std::vector<float> BuildDistanceTable()
{
    std::vector<float> table(kDistanceTableSize);
    size_t at = 0;
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b)
            for (int c = 0; c < 7; ++c)
                for (int x = 0; x < 7; ++x)
                    for (int y = 0; y < 7; ++y)
                        for (int z = 0; z < 7; ++z) {
                            const int da = std::abs(a - x), db = std::abs(b - y), dc = std::abs(c - z);
                            table[at++] = float(da + db + dc - std::max({da, db, dc}));
                        }
    return table;
}

namespace {

LatticeNode NodeAt(int row, int column)
{
    LatticeNode node;
    node.coordinates = LatticeCoordinates(row, column);
    return node;
}

size_t TableIndex(const std::array<int, 3>& p, const std::array<int, 3>& q)
{
    return size_t(((((p[0] * 7 + p[1]) * 7 + p[2]) * 7 + q[0]) * 7 + q[1]) * 7 + q[2]);
}

void Put(cv::Mat& image, int row, int column, const std::array<double, 4>& colour)
{
    cv::Vec4b& texel = image.at<cv::Vec4b>(row, column);
    for (int k = 0; k < 4; ++k)
        texel[k] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, colour[size_t(k)])));
}

} // namespace

FaceCell::FaceCell()
{
    for (int j = 0; j < 6; ++j) {
        left[size_t(j)] = NodeAt(j, 0);
        diagonal[size_t(j)] = NodeAt(j, j + 1);
        bottom[size_t(j)] = NodeAt(6, j + 1);
    }
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= r; ++c)
            interior[size_t(r - 1)].push_back(NodeAt(r, c));
    }
}

// Weights each edge sample by the inverse of its distance: 100 at distance 1 and 40 at distance 2
// give (100 + 20) / 1.5 = 80. One coloured edge is the bottom, two are left and diagonal, three
// are all. A table of the wrong size leaves the interior unchanged.
void FaceCell::Interpolate(const std::vector<float>& distances)
{
    std::vector<const LatticeNode*> samples;
    if (colouredEdges == 1 || colouredEdges == 3) {
        for (const LatticeNode& n : bottom)
            samples.push_back(&n);
    }
    if (colouredEdges >= 2) {
        for (int j = 0; j < 6; ++j) {
            samples.push_back(&left[size_t(j)]);
            samples.push_back(&diagonal[size_t(j)]);
        }
    }
    if (distances.size() != kDistanceTableSize)
        return;
    for (auto& row : interior) {
        for (LatticeNode& node : row) {
            std::array<double, 3> sum{0.0, 0.0, 0.0};
            float weights = 0.0f;
            for (const LatticeNode* sample : samples) {
                const float d = distances[TableIndex(node.coordinates, sample->coordinates)];
                if (d <= 0.0f)
                    continue;
                const float w = 1.0f / d;
                for (size_t k = 0; k < 3; ++k)
                    sum[k] += double(w) * sample->colour[k];
                weights += w;
            }
            for (size_t k = 0; k < 3; ++k)
                node.colour[k] = weights > 0.0f ? sum[k] / double(weights) : 0.0;
            node.colour[3] = 255.0;
        }
    }
}

// Texels outside the triangle stay fully transparent. Edges without samples take the colour of the
// interior texel beside them, so the face does not fade into empty texels there.
cv::Mat FaceCell::Render() const
{
    cv::Mat image(kCellSide, kCellSide, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    auto inner = [&](int row, int column) { return interior[size_t(row - 1)][size_t(column - 1)].colour; };
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= r; ++c)
            Put(image, r, c, inner(r, c));
    }
    if (colouredEdges == 1) {
        for (int r = 1; r <= 5; ++r)
            Put(image, r, 0, inner(r, 1));
        Put(image, 0, 1, inner(1, 1));
        Put(image, 5, 6, inner(5, 5));
    }
    if (colouredEdges >= 2) {
        for (int j = 0; j < 6; ++j) {
            Put(image, j, 0, left[size_t(j)].colour);
            Put(image, j, j + 1, diagonal[size_t(j)].colour);
        }
    }
    if (colouredEdges == 1 || colouredEdges == 3) {
        for (int j = 0; j < 6; ++j)
            Put(image, 6, j + 1, bottom[size_t(j)].colour);
    }
    if (colouredEdges == 2) {
        for (int c = 1; c <= 5; ++c)
            Put(image, 6, c, inner(5, c));
    }
    // No node covers this corner, so it copies the nearest interior texel.
    Put(image, 6, 0, inner(5, 1));
    return image;
}

} // namespace vblack
