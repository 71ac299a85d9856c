#pragma once

#include "Sources/Calibration/CanonCalibration/CanonBoardLifting.h"
#include "Sources/Calibration/CanonCalibration/CanonCalibrationRecords.h"
#include "Sources/Utils/BiHashMap/BiHashMap.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/core.hpp>

#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class IRecColorDevice;
class PictureObserver;
class IRecDevice;
class RecCoordinateMapper;
struct ComplexFrame;
struct StreamCameraParams;

// The board positions of the corners a pose is solved from: false for fewer
// than 4, or when fewer than two board columns (equal x) hold two corners.
bool AreCornersEnoughForPose(const std::vector<cv::Point3f>& points);

// What the program knows about calibrating a Canon photo camera against a
// depth sensor: the calibration settings, the intrinsics of every calibrated
// camera (keyed by its serial), the extrinsics that place a camera relative
// to a sensor (keyed by the camera's serial) and "canoncalib.xml", which
// keeps both between runs. One process-wide object, used on the GUI thread
// only; nothing here locks.
class CanonCalibration : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "canoncalib.xml";

    // The process-wide object, made on first use (thread-safe once).
    static CanonCalibration* Instance();

    // Receivers of a run's events, in this order. Not owned and never
    // deleted through this interface.
    class ICanonCalibrationListener
    {
    public:
        virtual void OnIntrinsicsCountdown(int32_t secondsLeft) = 0;
        virtual void OnIntrinsicsShot(int32_t status) = 0;
        virtual void OnIntrinsicsShotsDone() = 0;
        virtual void OnIntrinsicsDone(int32_t status, double error) = 0;
        virtual void OnExtrinsicsCountdown(int32_t secondsLeft) = 0;
        virtual void OnExtrinsicsShot(int32_t status) = 0;
        virtual void OnExtrinsicsShotsDone() = 0;
        virtual void OnExtrinsicsDone(int32_t status, double error) = 0;
        virtual void OnCountdown(int32_t secondsLeft) = 0;
        virtual void OnShot(int32_t status) = 0;
        virtual void OnShotsDone() = 0;
        virtual void OnDone(int32_t status, double intrinsicsError, double extrinsicsError) = 0;

    protected:
        ~ICanonCalibrationListener() = default;
    };

    // Copies one combined frame of the run's sensor while armed; the first
    // copy disarms it, so one wait copies at most one frame.
    class ComplexFrameListener : public IComplexFrameListener
    {
    public:
        explicit ComplexFrameListener(CanonCalibration* owner) : m_owner(owner) {}
        void OnComplexFrame(const ComplexFrame* frame) override;
        void Arm() { m_active.store(true, std::memory_order_release); }

    private:
        CanonCalibration* m_owner;
        std::atomic<bool> m_active{false};
    };

    // The listeners' events: the position of the operation in the interface.
    enum Event : int
    {
        EvIntrinsicsCountdown = 0,
        EvIntrinsicsShot,
        EvIntrinsicsShotsDone,
        EvIntrinsicsDone,
        EvExtrinsicsCountdown,
        EvExtrinsicsShot,
        EvExtrinsicsShotsDone,
        EvExtrinsicsDone,
        EvCountdown,
        EvShot,
        EvShotsDone,
        EvDone,
    };
    // Shot results beyond the detections' own: no sensor frame, no Canon
    // picture, and a computation that was refused.
    static constexpr int32_t kNoSensorFrame = 1;
    static constexpr int32_t kNoCanonPicture = 2;
    static constexpr int32_t kComputationRefused = 6;
    static constexpr int kDefaultWaitLimitMs = 30000;

    // waitLimitMs bounds each wait for a picture or a sensor frame.
    explicit CanonCalibration(int waitLimitMs = kDefaultWaitLimitMs);
    ~CanonCalibration() override;
    CanonCalibration(const CanonCalibration&) = delete;
    CanonCalibration& operator=(const CanonCalibration&) = delete;

    // Empties both tables, reads the settings group "VexaSettings/
    // CanonCalibSetup", then reads the first of the program folder's and the
    // data folder's "canoncalib.xml" that opens. False when neither opens or
    // the one that opens does not parse (tables then empty, nothing logged);
    // true for a file without the root element.
    bool LoadSettingsAndFile();
    // The same with the candidate files given, first that opens wins.
    bool LoadSettingsAndFile(const QStringList& candidates);
    // Writes the chessboard size and both tables to the data folder's file
    // (or the path), through a temporary file: a failed save answers false
    // and keeps the old file. The tables are unchanged either way.
    bool SaveFile() const;
    bool SaveFile(const QString& path) const;
    static QString ProgramFolderFile(); // AppDir("canoncalib.xml")
    static QString DataFolderFile();    // DataRoot("canoncalib.xml")

    // Lookups of a device by the identifier of its device info. A null
    // device (or one without info) and a depth sensor have neither; with
    // the turntable setting TableType 2 every other device has both, and
    // the Find calls answer the first record in insertion order.
    CanonIntrinsicsRecord* FindIntrinsics(IRecDevice* device) const;
    CanonExtrinsicsRecord* FindExtrinsics(IRecDevice* device) const;
    bool HasIntrinsics(IRecDevice* device) const;
    bool HasExtrinsics(IRecDevice* device) const;
    // Drops the device's records from both tables (not for depth sensors).
    void ForgetDevice(IRecDevice* device);

    // The record under the serial, made and inserted empty when the key has
    // none. Null when the serial is refused (256 bytes or more, logged).
    CanonIntrinsicsRecord* IntrinsicsFor(const std::string& serial);
    CanonExtrinsicsRecord* ExtrinsicsFor(const std::string& targetSerial);
    const BiHashMap<CanonIntrinsicsRecord>& IntrinsicsTable() const { return m_intrinsics; }
    const BiHashMap<CanonExtrinsicsRecord>& ExtrinsicsTable() const { return m_extrinsics; }
    void ClearTables();

    // ---- shot flow ---------------------------------------------------------
    // The combined ChArUco run of camera and sensor, the chessboard
    // extrinsics run (camera with intrinsics) and the chessboard intrinsics
    // run. False, changing nothing, for devices of the wrong kind.
    bool StartCalibrate(IRecDevice* sensor, IRecDevice* camera);
    bool StartCalibrateExtrinsics(IRecDevice* sensor, IRecDevice* camera);
    bool StartCalibrateIntrinsics(IRecDevice* camera);
    void StopCalibration();
    void AddListener(ICanonCalibrationListener* listener);
    void RemoveListener(ICanonCalibrationListener* listener);
    int ListenerCount() const { return int(m_listeners.size()); }
    ICanonCalibrationListener* ListenerAt(int index) const { return m_listeners[size_t(index)]; }
    void Notify(int event, int32_t secondsLeft, int32_t status, double error1, double error2);
    // One Canon picture / one combined sensor frame, waiting at most the
    // wait limit on the calling thread.
    bool TakeCanonPicture();
    bool GrabSensorFrame();
    void RestartShotTimer();
    void RestartTestTimer();
    int32_t GetCountdown() const { return m_countdown; }
    bool IsRunning() const;
    bool IsExtrinsicsMode() const { return m_extrinsicsMode; }
    // The shots of the combined run that nothing starts.
    void DoShotTestStaticSensor();
    void DoShotTestChessboard();
    void DoShotTestChessboardStaticSensor();
    // A colour frame of a device as the picture (its resolution attributes).
    void SetPictureFromFrame(RecFrame* frame);

public slots:
    void TimerShot();
    void TimerShotTest();

public:
    // ---- run state ---------------------------------------------------------
    // Shot results of the detections: stored, the sensor side failed, the
    // Canon side failed.
    enum ShotStatus : unsigned
    {
        ShotStored = 0,
        SensorFailed = 3,
        CanonFailed = 5,
    };

    // Empties the working data of a run: sizes, ready flags, the picture,
    // the sensor frame copy and every detection collection.
    void Reset();
    // The devices of the run (not owned); the shot flow sets them when a run
    // starts.
    void SetRunDevices(IRecDevice* sensor, IRecColorDevice* camera);
    IRecDevice* SensorDevice() const { return m_sensorDevice; }
    IRecColorDevice* CanonDevice() const { return m_canonDevice; }
    // Makes the ChArUco board of the combined shots (7 x 5 squares of
    // 0.0365 m, markers 0.021 m, DICT_4X4_50) and keeps it also as a board.
    void MakeCharucoBoard();
    const cv::Ptr<cv::aruco::CharucoBoard>& GetCharucoBoard() const { return m_charucoBoard; }
    // A delivered Canon picture: a JPEG file or 3-byte pixels, as the Canon
    // device's colour frame says. Any thread; the ready flag is set last.
    void OnPicture(const void* bytes, int64_t count, int width, int height);
    // Copies one combined sensor frame (colour, depth and both pixel maps
    // with their byte counts); the sensor's stream thread calls it, the
    // ready flag is set last.
    void CopySensorFrame(const ComplexFrame& frame);
    bool IsPictureReady() const { return m_pictureReady.load(std::memory_order_acquire); }
    bool IsSensorFrameReady() const { return m_sensorFrameReady.load(std::memory_order_acquire); }

    // ---- corner detection (one shot) --------------------------------------
    // The picture as 3-byte pixels, red first, rows from the top: decoded
    // when the Canon colour frame says JPEG, else copied. 0 or 5.
    unsigned DecodeCanonPicture(BiString& out);
    unsigned FindCanonChessboardCorners();
    unsigned FindCanonCharucoMarkers();
    unsigned FindColorChessboardCorners();
    unsigned FindColorCharucoMarkers();
    unsigned FindColorCharucoCorners3D();
    unsigned FindSensorChessboardCorners3D();

    // ---- intrinsics and extrinsics ----------------------------------------
    // Each writes its error (pixels) to `error` as soon as it has one and
    // answers whether the result was accepted and stored in the tables.
    bool CalibrateIntrinsicsChessboard(double& error);
    bool CalibrateIntrinsicsCharuco(double& error);
    bool CalibrateExtrinsics(double& error);
    bool CalibrateExtrinsicsWithDiagnostics(double& error);
    bool CalibrateExtrinsicsCharuco(double& error);
    bool CalibrateExtrinsicsChessboardColor(double& error);
    bool CalibrateExtrinsicsCharucoColor(double& error);
    // The board pose from interpolated ChArUco corners; objectPoints gets
    // the board positions of the corners used. Unequal corner and id counts
    // and ids outside the board raise the OpenCV error -215.
    static bool estimatePoseCustom(cv::InputArray charucoCorners, cv::InputArray charucoIds,
                                   const cv::Ptr<cv::aruco::CharucoBoard>& board, cv::InputArray cameraMatrix,
                                   cv::InputArray distCoeffs, cv::OutputArray rvec, cv::OutputArray tvec,
                                   std::vector<cv::Point3f>& objectPoints);

    // ---- per-shot detections, one entry per successful shot ---------------
    std::vector<std::vector<cv::Point3f>> SensorCorners3D;      // metres (ChArUco) or mm (chessboard)
    std::vector<std::vector<cv::Point2f>> CanonChessboardCorners; // Canon pixels
    std::vector<std::vector<cv::Point2f>> ColorChessboardCorners; // sensor colour pixels
    std::vector<std::vector<std::vector<cv::Point2f>>> SensorMarkerCorners;
    std::vector<std::vector<int>> SensorMarkerIds;
    std::vector<cv::Mat> SensorImages;
    std::vector<std::vector<cv::Point2f>> SensorCharucoCorners;
    std::vector<std::vector<int>> SensorCharucoIds;
    std::vector<std::vector<std::vector<cv::Point2f>>> CanonMarkerCorners;
    std::vector<std::vector<int>> CanonMarkerIds;
    std::vector<cv::Mat> CanonImages;
    std::vector<std::vector<cv::Point2f>> CanonCharucoCorners;
    std::vector<std::vector<int>> CanonCharucoIds;

    int32_t GetShotsDone() const { return m_shotsDone; }
    // ChArUco square and marker sides in metres, 0 until a board is made.
    float GetSquareLength() const { return m_squareLength; }
    float GetMarkerLength() const { return m_markerLength; }

    // Settings of the calibration runs (see LoadSettingsAndFile); the file's
    // chessboard size wins over the settings.
    int32_t ChessboardWidth = 0;
    int32_t ChessboardHeight = 0;
    int32_t IntrinsicsShotsCount = 0;
    int32_t ExtrinsicsShotsCount = 0;
    int32_t IntrinsicsShotsInterval = 0;
    int32_t ExtrinsicsShotsInterval = 0;
    int32_t ShotsInterval = 0;
    int32_t ShotsCount = 0;
    float IntrinsicsError = 0.0f;
    float ExtrinsicsError = 0.0f;

    // A folder for developer diagnostics (setting "DiagnosticsFolder" of the
    // group); empty: none are written.
    QString DiagnosticsFolder;

private:
    void ReadSettings();
    void DoShotTest();
    void IntrinsicsShot();
    void ExtrinsicsShot();
    // The combined run's end: its event and its log lines.
    void FinishCombined(bool intrinsicsOk, bool extrinsicsOk, double intrinsicsError, double extrinsicsError);
    // Counts down one second; true at 0 (the timer then stopped).
    bool Tick(QTimer& timer, int event);
    int32_t RunCount(int32_t value) const { return value < 1 ? 1 : value; }

    // The sensor frame copy is whole and its sizes match its bytes (the
    // depth buffers too when `withDepth`); logs and false otherwise.
    bool SensorFrameIsWhole(bool withDepth) const;
    // The sensor colour copy as a blue-first image.
    cv::Mat ConvertedSensorColour() const;
    // The sensor frame copy as the corner lifting reads it.
    SensorFrameView SensorFrame() const;
    void WriteSensorDiagnostics(const StreamCameraParams& colour, const StreamCameraParams& depth,
                                RecCoordinateMapper& mapper, const cv::Mat& converted,
                                const std::vector<cv::Point2f>& corners,
                                const std::vector<cv::Point3f>& lifted) const;
    // The serials of the run's devices; false without the device.
    bool SensorSerial(std::string& serial) const;
    bool CanonSerial(std::string& serial) const;
    CanonIntrinsicsRecord* CanonIntrinsicsRecordForRun(const std::string& serial);
    void StoreExtrinsics(const std::string& sensorSerial, const std::string& canonSerial, const double m[16]);
    bool SensorColourModel(cv::Matx33d& K, cv::Vec<double, 5>& D, float colourFromDepth[16]);
    bool PairedExtrinsics(const std::vector<std::vector<cv::Point2f>>& canonCorners, double limit,
                          bool withProjectPoints, bool diagnostics, double& error);
    // Parses the opened file into the tables; false when it does not parse.
    bool ReadFile(std::FILE* file);

    BiHashMap<CanonIntrinsicsRecord> m_intrinsics;
    BiHashMap<CanonExtrinsicsRecord> m_extrinsics;
    cv::Ptr<cv::aruco::CharucoBoard> m_charucoBoard;
    cv::Ptr<cv::aruco::Board> m_board;
    IRecDevice* m_sensorDevice = nullptr;
    IRecColorDevice* m_canonDevice = nullptr;
    // The last sensor frame copy (layouts: colour 3 bytes per pixel, depth
    // 16-bit mm, the two maps a float pair per pixel as fractions, -1 for
    // none) and the last Canon picture.
    int32_t m_colorWidth = 0, m_colorHeight = 0, m_depthWidth = 0, m_depthHeight = 0;
    BiString m_colorPixels, m_depthPixels, m_colorToDepth, m_depthToColor;
    int32_t m_pictureWidth = 0, m_pictureHeight = 0;
    BiString m_picture;
    std::atomic<bool> m_sensorFrameReady{false};
    std::atomic<bool> m_pictureReady{false};
    float m_squareLength = 0.0f;
    float m_markerLength = 0.0f;
    int32_t m_shotsDone = 0;
    int32_t m_countdown = 0;
    bool m_extrinsicsMode = false;
    int m_waitLimitMs = kDefaultWaitLimitMs;
    std::vector<ICanonCalibrationListener*> m_listeners;
    std::unique_ptr<QTimer> m_shotTimer;
    std::unique_ptr<QTimer> m_testTimer;
    std::shared_ptr<PictureObserver> m_pictureObserver;
    // The Canon device the observer's observable was given to.
    IRecColorDevice* m_observedCanon = nullptr;
};
