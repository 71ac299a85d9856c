#pragma once

class RecChessboard;

// The field of view that makes a board of known size measure its true width
// (or height): a bisection-like search with halving steps from about
// 0.1309 rad, which ends after 17 steps within about 0.2618 rad of the
// board's own value. The board keeps its own fields of view (as floats),
// its positions and measurements recomputed with them; the target is in the
// unit of the board's positions.
float EstimateHorizontalFov(RecChessboard& board, float targetWidth);
float EstimateVerticalFov(RecChessboard& board, float targetHeight);
