#pragma once

#include <vector>

namespace triangulator {

// A spatial index over 3D points held in the caller's memory: a point is a
// pointer to its three consecutive floats x, y, z.
class SpatialDS
{
public:
    // Hands out the points one by one in order of increasing distance.
    class Traverse
    {
    public:
        virtual ~Traverse() = default;
        // The next point and its Euclidean distance; null and 0 at the end.
        virtual const float* Next(float& distance) = 0;
        virtual const float* Next()
        {
            float distance = 0.0f;
            return Next(distance);
        }
    };

    virtual ~SpatialDS() = default;

    // The min(k, count) nearest points, farthest first and nearest last.
    virtual void FindKNearest(const float* location, int k, std::vector<const float*>& result) const = 0;
    // Every point within radius (inclusive), in the order the search meets them.
    virtual void FindInRadius(const float* location, float radius, std::vector<const float*>& result) const = 0;
    virtual const float* FindNearest(const float* location) const
    {
        std::vector<const float*> result;
        FindKNearest(location, 1, result);
        return result.empty() ? nullptr : result.front();
    }
    // The walk is owned by the caller and goes back through ReleaseTraverse.
    virtual Traverse* CreateTraverse(const float* location) const = 0;
    virtual void ReleaseTraverse(Traverse* traverse) const = 0;
};

} // namespace triangulator
