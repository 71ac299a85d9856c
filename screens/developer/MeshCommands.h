#pragma once

#include <QString>

#include <vector>

class DeveloperCommandContext;

// The mesh family of the console: clean-up, 2D Delaunay triangulation,
// isotropic remeshing once and over many budgets, the box intersection and
// pedestal self tests, self-intersection removal and round-patch
// flattening, on chosen OBJ files. Results go to the log and to
// "TempMeshes". False for a word this file does not build.
bool RunMeshCommand(const QString& word, const DeveloperCommandContext& context);

// The budgets of "FuhrmannStress" in run order: 100, 10100, ..., 150100.
std::vector<int> StressBudgets();
