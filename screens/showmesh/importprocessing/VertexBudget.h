#pragma once

#include <cstddef>
#include <cstdint>

class OrbMesh;

// The vertex budgets of an imported model's remeshing.
namespace vertexbudget {

// ((occupied cells + 1000) / 1000) x 1000, the cells being cubes of the
// box's longest side x 0.01 / sqrt(2); at least 1000, not clamped above.
uint64_t Suggest(const OrbMesh& mesh);
// The number of positions clamped to [minimum, maximum], rounded down to a
// multiple of step.
uint64_t FromPositionCount(size_t positions, uint64_t minimum, uint64_t maximum, uint64_t step);

} // namespace vertexbudget
