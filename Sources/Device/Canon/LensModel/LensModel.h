#pragma once

#include <cstdint>
#include <vector>

// The intrinsic calibration of one camera: camera matrix and distortion
// coefficients, with the chessboard geometry they were measured with. It is
// read from a small XML file (root "main"):
//   <cameraMatrix> <m0 value=".."/> ... <m15 value=".."/> </cameraMatrix>
//   <DistortionCoefficients> <count value="N"/> <c_0 value=".."/> ...
// The recorder takes fx (entry 0), cx (2), fy (5) and cy (6) of the matrix.
struct LensModel
{
    struct Point2f
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    int32_t boardColumns = 0;
    int32_t boardRows = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    float squareSize = 0.0f;
    // Row-major 4x4; the pinhole matrix sits in the upper left 3x3.
    float cameraMatrix[16] = {};
    std::vector<float> distortionCoefficients;
    // The chessboard corners found in each calibration image.
    std::vector<std::vector<Point2f>> views;

    // Every field 0, both arrays empty.
    void Clear();
    // True only when the matrix, the coefficient element and every announced
    // coefficient were read. A file that cannot be opened leaves the record
    // unchanged; otherwise the matrix, coefficients and views are reset
    // first and a failure keeps what was read up to it. The elements are
    // searched forward only, so a file in another order fails.
    bool Load(const char* path);
};
