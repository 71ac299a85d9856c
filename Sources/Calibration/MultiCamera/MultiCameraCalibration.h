#pragma once

#include <QString>

class MultiFusionCalibration;
class Preset;

// Calibrates cameras from their recordings of a chessboard (`columns` by
// `rows` inner corners) and stores the transforms in the store's pairs.
// error receives the calibration error (-1 when none was computed).
//
// The chessboard solver is not part of this build: both calls open the
// recordings, log where they fail, and answer false with the store
// unchanged.
bool CalibrateTwoCameras(MultiFusionCalibration& store, const Preset* preset, const QString& basePath,
                         const QString& targetPath, int columns, int rows, float& error);
bool CalibrateThreeCameras(MultiFusionCalibration& store, const Preset* preset, const QString& lowPath,
                           const QString& middlePath, const QString& highPath, int columns, int rows,
                           float& error);
