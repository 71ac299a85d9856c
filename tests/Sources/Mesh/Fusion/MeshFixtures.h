#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace fusiontest {

using Point4 = std::array<float, 4>;

// Log lines of the whole process since the last Clear.
class LogLines
{
public:
    static LogLines& Instance()
    {
        static LogLines lines;
        return lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.clear();
    }
    bool Contains(const QString& text) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const QString& line : m_lines)
            if (line.contains(text))
                return true;
        return false;
    }
    // Lines that start with the prefix.
    int Count(const QString& prefix) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        int count = 0;
        for (const QString& line : m_lines)
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

private:
    LogLines() { LogHub::AddLogListener(&LogLines::Listen); }
    static void Listen(const QString& text, bool)
    {
        LogLines& self = Instance();
        std::lock_guard<std::mutex> hold(self.m_lock);
        self.m_lines.push_back(text);
    }
    mutable std::mutex m_lock;
    QStringList m_lines;
};

// A fusion whose volume surface is a given triangle soup.
class SoupFusion : public OrbFusion
{
public:
    // The workers call this object's overrides: they end before it goes.
    ~SoupFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    bool ExtractTrianglePoints(std::vector<Point4>& points) override
    {
        points = soup;
        return true;
    }
    std::vector<Point4> soup;
};

// Appends a triangle that the mesh (whose winding reverses the soup's)
// holds as (a, b, c).
inline void AddTriangle(std::vector<Point4>& soup, const vmesh::Float3& a, const vmesh::Float3& b,
                        const vmesh::Float3& c)
{
    soup.push_back({c.x, c.y, c.z, 0});
    soup.push_back({b.x, b.y, b.z, 0});
    soup.push_back({a.x, a.y, a.z, 0});
}

// A closed UV sphere whose mesh faces wind outwards.
inline std::vector<Point4> SphereSoup(const vmesh::Float3& centre, float radius, int rings, int segments)
{
    const float pi = 3.14159265f;
    auto at = [&](int ring, int segment) {
        if (ring == 0 || ring == rings) // exact poles and seam, so corners merge
            return vmesh::Float3{centre.x, centre.y + (ring == 0 ? radius : -radius), centre.z};
        segment %= segments;
        const float theta = pi * ring / rings, phi = 2.0f * pi * segment / segments;
        return vmesh::Float3{centre.x + radius * std::sin(theta) * std::cos(phi), centre.y + radius * std::cos(theta),
                             centre.z + radius * std::sin(theta) * std::sin(phi)};
    };
    std::vector<Point4> soup;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const vmesh::Float3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            if (r != 0)
                AddTriangle(soup, a, b, d);
            if (r != rings - 1)
                AddTriangle(soup, b, c, d);
        }
    return soup;
}

inline std::shared_ptr<Preset> PlainPreset()
{
    auto preset = std::make_shared<Preset>();
    preset->PoissonOctreeDepth = 6;
    preset->PoissonSolverDivide = 8;
    preset->PoissonSamplesPerNode = 1;
    return preset;
}

} // namespace fusiontest
