#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <vector>

class DeveloperCommandContext;

// The depth-recording family of the console: a recorded depth frame
// back-projected into two OBJ point files ("getPointCloud"), the desk
// chessboard looked for in a recorded colour frame ("SolvePnPtest") or drawn
// over the live depth camera's ("CDTransformationTest"), and recorded depth
// points coloured from a Canon photo ("CanonPointCloud"). False for a word
// this file does not build.
bool RunDepthCommand(const QString& word, const DeveloperCommandContext& context);

// The inner corners of the desk's 6 x 4 chessboard in an 8-bit colour
// image, refined to sub-pixel positions; false when the board is not seen.
bool FindDeskChessboard(const cv::Mat& colour, std::vector<cv::Point2f>& corners);
