#pragma once

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Calibration/PointRecords/CalibrationPointRecords.h"
#include "Sources/Utils/BiVector/BiVector.h"

#include <cstdint>
#include <vector>

struct CalibrationDeviceEntry;
struct DeviceConfig;
class DevicePairCalibration;
class RecChessboard;
class RecDeviceInfo;
class RecFrameSet;
class RecPointCloud;
class RecVideo;

// The sensor calibration procedures that work on recordings and on the
// point sets of a calibration run. The corner searches read a recording
// only and ignore the object's data; the set operations build and align the
// object's boards and point sets. Transforms are 4 x 4 floats row by row
// with the translation at 3, 7, 11. One caller at a time; no locks.
class SensorCalibration
{
public:
    SensorCalibration();
    ~SensorCalibration();
    SensorCalibration(const SensorCalibration&) = delete;
    SensorCalibration& operator=(const SensorCalibration&) = delete;

    // ---- chessboard corners in recorded frames ----------------------------

    // Appends the columns x rows inner corners of the image part (colour,
    // 16-bit infrared scaled by "IR_SCALE", or JPEG), last first when
    // reversed.
    bool FindChessboardInFrameSet(const RecFrameSet* frameSet, int columns, int rows, bool reversed,
                                  BiVector<calib::Vec2>& corners) const;
    // The corners (searched when the list is empty, else used as given) and
    // the depth cloud's point under each; false at the first corner without
    // a point (the points appended so far stay).
    bool FindChessboard3DInFrameSet(const RecFrameSet* imageSet, const RecFrameSet* depthSet, int columns, int rows,
                                    bool reversed, BiVector<calib::Vec2>& corners,
                                    BiVector<calib::Vec3>& points) const;
    // Fills the record from one frame of one device: corners, and for a depth
    // device the 3D corners and the board plane. False ("Invalid device",
    // "No frames in video", "Invalid frame" on the log) for a frame that is
    // not there, and when the board is missing or a corner has no depth.
    bool MakeChessboardFrame(const RecDeviceInfo& device, RecVideo& video, int frameIndex, int columns, int rows,
                             ChessboardFrame& record) const;
    // One DeviceChessboardFrames per device with frames, holding a record
    // for every frame that shows the board (with depth under every corner
    // for depth devices).
    bool CollectChessboardFrames(RecVideo& video, int columns, int rows,
                                 BiVector<DeviceChessboardFrames>& list) const;
    // The depth points inside the quadrilateral of the board's outer
    // corners; false for a record without 3D corners.
    bool CollectBoardPoints(const ChessboardFrame& record, BiVector<calib::Vec3>& points) const;
    // Whether the frame shows the board (and, with requireDepth, depth
    // under every corner). Image parts that are no searchable picture pass.
    bool CheckChessboardFrame(const RecDeviceInfo& device, RecVideo& video, int frameIndex, int columns, int rows,
                              bool requireDepth) const;

    // ---- camera extrinsics against a depth space --------------------------

    // Even frames give the board's 3D corners (their image registered to the
    // depth), odd frames the colour view of the same pose. Writes the
    // Rodrigues rotation "r0".."r2" and translation "t0".."t2" (point-cloud
    // units; depth space into colour space) and saves "devicesConfig.xml".
    bool CalibrateColorExtrinsics(const RecDeviceInfo& device, RecVideo& video, int columns, int rows) const;
    // B's camera against A's depth space, frame by frame; the pair maps B's
    // camera space into A's depth space and the list is saved.
    bool CalibrateDevicePair(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                             DevicePairCalibration& pairs, int columns, int rows, bool relative) const;
    // The same with A's corners given: columns x rows points per frame of the
    // shorter timeline. The list is taken over and released on every path.
    bool CalibrateDevicePairFromPoints(const RecDeviceInfo& A, const RecDeviceInfo& B,
                                       BiVector<calib::Vec3>& pointsOfA, RecVideo& video,
                                       DevicePairCalibration& pairs, int columns, int rows, bool relative) const;

    // ---- two depth devices from one recording -----------------------------

    // The rigid transform taking B's board corners onto A's, added to the
    // list (saved). The three differ in how corners are found: the shared
    // search on depth-registered copies, or a search of the colour or the
    // 16-bit infrared images themselves.
    bool CalibrateDepthPair(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                            DevicePairCalibration& pairs, int columns, int rows) const;
    bool CalibrateDepthPairByColor(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                   DevicePairCalibration& pairs, int columns, int rows) const;
    bool CalibrateDepthPairByIr(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                DevicePairCalibration& pairs, int columns, int rows) const;
    // Gather the board's correspondences, then store the device's rotation
    // rebuilt from its own axis and angle (translation kept): the
    // correspondences refine nothing yet.
    bool CalibrateBaseOrientation(const RecDeviceInfo& base, RecVideo& video, DevicePairCalibration& pairs,
                                  int columns, int rows) const;
    bool CalibrateColorPair(const RecDeviceInfo& colour, const RecDeviceInfo& depth, RecVideo& video,
                            DevicePairCalibration& pairs, int columns, int rows) const;

    // ---- lens and board measurement ---------------------------------------

    // OpenCV's camera calibration on the board's corners in every frame;
    // stores "fx".."k3" for colour and JPEG images, "ifx".."ik3" for 16-bit
    // infrared (Kinect kinds store cx mirrored) and saves the file.
    bool CalibrateIntrinsics(const RecDeviceInfo& device, RecVideo& video, int columns, int rows) const;
    // Logs the board's and its cells' widths, heights and diagonals as the
    // depth measures them, frame by frame.
    void ReportChessboardInfo(const RecDeviceInfo& device, RecVideo& video, int columns, int rows) const;

    // ---- point sets and rigid fit -----------------------------------------

    // A chessboard seen by the entry's frame set becomes a set (every call
    // adds one board, found or not).
    bool AddChessboardSet(CalibrationDeviceEntry& entry, int columns, int rows, bool flip);
    // The centres of the red, yellow, blue and green spheres in the entry's
    // cloud become a set.
    bool AddSphereSet(CalibrationDeviceEntry& entry);
    // Horn's closed form: T maps A onto B (B ~ R A + t); with estimateScale
    // S = diag(s, s, s, 1), the scale kept out of T. False, outputs
    // untouched, for lists of different lengths or fewer than 3 points.
    static bool EstimateRigidTransform(const std::vector<calib::Vec3>& A, const std::vector<calib::Vec3>& B,
                                       bool estimateScale, float T[16], float S[16]);
    // The plane (nx, ny, nz, d), d >= 0, of the depth points inside the
    // board; a record without them leaves the plane as passed.
    bool FitChessboardPlane(const ChessboardFrame& record, float plane[4]) const;

    int GetBoardCount() const { return m_boards.Count(); }
    const RecChessboard* GetBoard(int i) const { return m_boards[i]; }

    // ---- point-set alignment and colour spheres ---------------------------

    // colour: R, G, B, A; tolerance: a fraction of 255. Candidates lie at
    // z <= 0.4; the centre is that of the target sphere fitted to the points
    // near them (the middle of their box, a sphere radius behind the nearest
    // candidate, where they do not fit a sphere).
    static bool FindSphere(const RecPointCloud& cloud, const std::uint8_t colour[4], float tolerance, float centre[3],
                           calib::PixelSample& pixel);
    void DumpSphereSets() const;
    // No bounds check.
    SphereSet& GetSphereSet(int i) { return m_sets[static_cast<std::size_t>(i)]; }
    const SphereSet& GetSphereSet(int i) const { return m_sets[static_cast<std::size_t>(i)]; }
    int GetSphereSetCount() const { return static_cast<int>(m_sets.size()); }
    // Aligns every set to set 0 and writes the poses into their entries.
    bool CalibrateSphereSets();
    // The pose from the first three points: T0 onto B0, then the directions
    // T0->T1 and T1->T2 onto the base's; error = summed distance of points
    // 1 to 3. Written into the target's source entry.
    static bool AlignSphereSetToBase(SphereSet& target, const SphereSet& base, float& error);
    // The rigid transform taking set index onto set reference, written into
    // set index's entry; sets of different sizes change nothing.
    bool FindCalibration(int index, int reference);
    // Over the points both sets hold.
    float SphereSetRmsDistance(int index, int reference) const;
    // Drops, from every set, the corners that lack depth in any set.
    void NormalizeChessboardCorners();
    // Recomputes the cloud of set index's entry with the fields of view of
    // the entry's frames (the sensors' defaults when unknown). No bounds
    // check; a set without an entry changes nothing.
    bool RecalculatePointCloudFov(int index);

private:
    BiVector<RecChessboard*> m_boards;
    std::vector<SphereSet> m_sets;
};

// Data of the residuals of a seven-parameter pose (axis x, y, z, angle in
// radians, translation x, y, z).
struct PosePixelData
{
    const BiVector<calib::Vec2>* observed = nullptr;
    const BiVector<calib::Vec3>* model = nullptr;
    const DeviceConfig* camera = nullptr;
};
// residuals: 2 per model point (projected minus observed pixel).
void PosePixelResiduals(const float pose[7], float* residuals, const PosePixelData* data);
// residuals: 3 per point of every pair's second list (transformed minus first).
void PosePointResiduals(const float pose[7], float* residuals, const BiVector<PointListPair>* data);
float Vec3Length(const float v[3]);
