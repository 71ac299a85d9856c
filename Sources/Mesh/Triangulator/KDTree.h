#pragma once

#include "Sources/Mesh/Triangulator/SpatialDS.h"

#include <memory>
#include <vector>

namespace triangulator {

// A k-d tree over point pointers, split at the median of the longest box
// axis. It never copies coordinates: the caller's array must outlive the
// tree and must not move. Immutable once built; queries are const and may
// run from several threads at once.
class KDTree : public SpatialDS
{
public:
    struct BoundingBox
    {
        float min[3] = {0.0f, 0.0f, 0.0f};
        float max[3] = {0.0f, 0.0f, 0.0f};
        int longestAxis = 0;

        BoundingBox() = default;
        BoundingBox(const float* minCorner, const float* maxCorner);
        static BoundingBox Tight(const float* const* points, size_t count);
        // Squared distance from q to the box; 0 inside.
        float SquaredDistance(const float* q) const;
        void UpdateLongestAxis();
    };

    class Node
    {
    public:
        virtual ~Node() = default;

        BoundingBox box;
        bool leaf = true;
        std::vector<const float*> points; // a leaf's points
        int splitAxis = 0;
        float splitValue = 0.0f;
        float lowerBound = 0.0f; // the box's extent on the split axis
        float upperBound = 0.0f;
        std::unique_ptr<Node> left;
        std::unique_ptr<Node> right;
    };

    class KDTraverse;

    static constexpr int DefaultLeafSize = 20;

    // count >= 1 points at p + 3i.
    KDTree(const float* points, int count, int leafSize = DefaultLeafSize);
    // At least one pointer; the array is taken over.
    explicit KDTree(std::vector<const float*> pointers, int leafSize = DefaultLeafSize);
    ~KDTree() override;

    KDTree(const KDTree&) = delete;
    KDTree& operator=(const KDTree&) = delete;

    void FindKNearest(const float* location, int k, std::vector<const float*>& result) const override;
    void FindInRadius(const float* location, float radius, std::vector<const float*>& result) const override;
    Traverse* CreateTraverse(const float* location) const override;
    void ReleaseTraverse(Traverse* traverse) const override;

    const Node* Root() const { return m_root.get(); }
    int LeafSize() const { return m_leafSize; }

private:
    struct Candidate
    {
        const float* point;
        float squaredDistance;
    };

    void Build(std::vector<const float*> pointers);
    std::unique_ptr<Node> CreateNode(const BoundingBox& box, const float** begin, const float** end) const;
    void SearchKNearest(const Node* node, const float* q, float boxDistance, size_t k,
                        std::vector<Candidate>& heap) const;
    void SearchRadius(const Node* node, const float* q, float boxDistance, float radiusSquared,
                      std::vector<const float*>& result) const;

    int m_leafSize;
    std::unique_ptr<Node> m_root;
};

} // namespace triangulator
