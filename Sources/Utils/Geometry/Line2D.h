#pragma once

#include <glm/vec2.hpp>

#include <memory>

// Plane geometry on glm's two-component float vectors.
namespace vgeom2d {

// A point that may be missing; a missing one is (0, 0).
struct OptionalPoint
{
    glm::vec2 point{0.0f, 0.0f};
    bool present = false;
};

// An infinite line through two points of the plane.
class ILine
{
public:
    virtual ~ILine() = default;
    // Where the two lines meet, even beyond their defining points; missing
    // when they are parallel, coincident or either is degenerate.
    virtual OptionalPoint Intersect(const ILine& other) const = 0;
    virtual glm::vec2 First() const = 0;
    virtual glm::vec2 Second() const = 0;
};

// Immutable; equal points make a degenerate line, parallel to every line.
class Line : public ILine
{
public:
    Line(const glm::vec2& first, const glm::vec2& second) : m_first(first), m_second(second) {}

    OptionalPoint Intersect(const ILine& other) const override;
    glm::vec2 First() const override { return m_first; }
    glm::vec2 Second() const override { return m_second; }

private:
    glm::vec2 m_first;
    glm::vec2 m_second;
};

std::unique_ptr<ILine> MakeLine(const glm::vec2& first, const glm::vec2& second);

// The z component of the cross product: a.x * b.y - a.y * b.x.
float Cross(const glm::vec2& a, const glm::vec2& b);

} // namespace vgeom2d
