#pragma once

#include <vector>

class IRecDevice;

// The inner corners of a chessboard of `columns` x `rows` found in the
// device's current colour frame and placed by its depth frame: x, y, z of
// each corner in the search's order, empty when the board is not found or
// a frame is missing.
std::vector<float> CollectChessboard3DCorners(IRecDevice& device, int columns, int rows);
