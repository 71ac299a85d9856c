#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <vector>

class IRecDevice;
class MultiFusionCalibration;
class RecIntelFileDevice;

// Calibration of several depth sensors against each other from their
// recordings of a chessboard (colour and depth streams, ".vxv"). Each
// procedure replays the recordings frame by frame, finds the board in the
// colour pictures, poses each colour camera against it and chains the poses
// into a transform between the sensors' depth cameras. The result goes into
// the store it is given; the file is the caller's to write. A procedure that
// answers false leaves the store and the error untouched.
//
// Boards are counts of inner corners (columns first), 2 to 64 each way.
// stop, when given, ends a search at its next frame once it is set (the
// search then answers false); another thread may set it.

// Three sensors of a full-body rig (boards 0.056 m cells, 0.7 m apart along
// the boards' rows). Replaces all pairs by (middle, low) and (middle, high)
// and the full-body record by the three serials. error is the fit's
// residual in millimetres: the root-mean-square distance between the
// board corners as each sensor's depth camera measured them, carried into
// the middle's depth camera by its transform, and where the rig places
// them; -1 when no corner had depth. Every fit is kept, whatever its
// residual.
bool CalibrateFullBody(MultiFusionCalibration& store, const QString& lowPath, const QString& middlePath,
                       const QString& highPath, int width, int height, float& error,
                       const std::atomic<bool>* stop = nullptr);
// A base and a target sensor seeing one board (0.04 m cells). Adds or
// updates the pair (base, target); error is the target's reprojection error
// in pixels.
bool CalibratePair(MultiFusionCalibration& store, const QString& basePath, const QString& targetPath, int width,
                   int height, float& error, const std::atomic<bool>* stop = nullptr);
// The same pair from the board's corners placed by depth: the rigid fit of
// the target's corners onto the base's. acceptance and rejection limits and
// the error are in metres.
bool CalibratePairByDepthCorners(MultiFusionCalibration& store, float acceptance, float rejection,
                                 const QString& basePath, const QString& targetPath, int width, int height,
                                 float& error, const std::atomic<bool>* stop = nullptr);

// The board's inner corners in the device's current colour frame (BGRA),
// refined, in the detector's row-by-row order, colour pixels.
bool FindSensorCorners(int width, int height, IRecDevice& device, std::vector<std::array<float, 2>>& corners);
// The corners of a 6 x 4 board (whatever width and height say) as depth
// camera points in metres, read through the recording's colour-to-depth
// map. Corners outside the colour picture drop out; a corner without depth
// empties the list and answers false.
bool FindSensorCorners3D(int width, int height, RecIntelFileDevice& device,
                         std::vector<std::array<float, 3>>& points);
// The depth camera points (metres) under colour-picture corners in the
// device's current frame, one per corner; measured[k] false where corner k
// lies outside the picture or has no depth. False when the frame or the
// map is missing.
bool DepthPointsOfCorners(RecIntelFileDevice& device, const std::vector<std::array<float, 2>>& corners,
                          std::vector<std::array<float, 3>>& points, std::vector<bool>& measured);
