#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MultiFusionCalibration;
class OrbFileFusion;
class OrbFusionListener;
class OrbFusionNetworkListener;
class Preset;
class RecDeviceManager;

// The server side of a multi-device scan: the capture nodes record their
// depth streams to files on command (after a countdown, for a recording
// time, both counted by one-second timers), send the files back, and the
// coordinator then calibrates two or three cameras from them or fuses all
// of them into one volume with a recorded-file fusion. Progress goes out as
// a status number and a seconds counter.
//
// Lives on the GUI thread. The connection's callbacks (a received file, a
// dropped device) and the fusion's end arrive on other threads and are
// posted to it. A received file counts only when it lies inside the receive
// folder and comes from a camera the run expects. The calibration searches
// run on threads the coordinator owns: destroying it stops and joins them.
class OrbFusionNetwork : public QObject
{
    Q_OBJECT
public:
    enum Status {
        kIdle = 0,
        kCountdown = 1,
        kRecordingAboutToStart = 2,
        kRecording = 3,
        kAllDevicesRecording = 4,
        kAborting = 5,
        kWaitingForRecordings = 6,
        kCalibrating = 7,
        kFusing = 8,
        kCalibrationFinished = 9,
        kFusionFinished = 10,
        kTurntableRecordingReceived = 11,
    };
    enum Mode { kNoMode = 0, kTwoCameras = 1, kFusion = 2, kTurntableSetup = 3, kThreeCameras = 4 };

    // stop: set when the run is aborted; the search should end early then.
    using TwoCameraCalibration =
        std::function<bool(MultiFusionCalibration&, const Preset*, const QString& base, const QString& target,
                           int columns, int rows, float& error, const std::atomic<bool>* stop)>;
    using ThreeCameraCalibration =
        std::function<bool(MultiFusionCalibration&, const Preset*, const QString& low, const QString& middle,
                           const QString& high, int columns, int rows, float& error, const std::atomic<bool>* stop)>;

    // owner, when given, hears SignalUpdateReceivedStatus in its slot
    // "UpdateReceivedStatus(int,int)". devices: the registry whose network
    // devices record (null: the process's).
    explicit OrbFusionNetwork(QObject* owner = nullptr, RecDeviceManager* devices = nullptr);
    ~OrbFusionNetwork() override;

    // Registration with the connection, for one made after construction.
    void AttachNetworkListener();
    void DetachNetworkListener();

    // The calibrations run over the recordings (the calibration
    // subsystem's by default).
    void SetCalibrations(TwoCameraCalibration two, ThreeCameraCalibration three);
    // Where received recordings must lie (default: the data folder).
    void SetReceiveFolder(const QString& folder);
    QString GetReceiveFolder() const { return m_receiveFolder; }
    // The calibration file the file fusion loads and calibrations save
    // (default: the data folder's "multifusioncalib.xml"). Before SetTarget.
    void SetCalibrationPath(const QString& path) { m_calibrationPath = path; }
    const QString& GetCalibrationPath() const { return m_calibrationPath; }
    // The timers' period (1000 ms).
    void SetTickInterval(int milliseconds) { m_tickMs = milliseconds; }

    // A new file fusion on the preset. True.
    bool SetTarget(std::shared_ptr<const Preset> preset);
    // Start operations: false (nothing changes) unless idle or finished
    // (status 0, 9 or 10), or without a target.
    bool StartCalibration(const std::string& baseSerial, const std::string& targetSerial, int countdown,
                          int recording);
    bool StartCalibration3Desk(const std::string& low, const std::string& middle, const std::string& high,
                               int countdown, int recording);
    // False when the registry has no network device.
    bool StartFusion(int countdown, int recording);
    // False when the serial is no network device of the registry.
    bool SetupTurntable(const std::string& serial, int recording);
    // Ends a running recording (status 3) at once, as its timer would at
    // its end: the recorded data is asked for. False, nothing done, unless
    // recording.
    bool FinishRecording();
    // Nothing in status 0 or 10; otherwise status 5 (with the abort notice),
    // both timers stopped, every node out of write-file mode, status 0.
    void Abort();
    void RunFusionAgain();
    void RunCalibration();
    void RunCalibration3Desk();
    void SetAbortNotice(bool notice) { m_abortNotice = notice; }

    // The connection's callbacks, from any thread.
    void OnFileReceived(const QString& path, const std::string& serial);
    void OnDisconnected();
    // The file fusion's end (event 4), from its worker thread.
    void OnProcessingDone();

    int GetStatus() const { return m_status; }
    int GetMode() const { return m_mode; }
    int GetRecordingTime() const { return m_recordingInitial; }
    int GetCountdownSeconds() const { return m_countdownInitial; }
    // The full-body roles the calibration store named when the target was
    // set (empty without a full-body record).
    const std::string& GetLowSerial() const { return m_lowSerial; }
    const std::string& GetMiddleSerial() const { return m_middleSerial; }
    const std::string& GetHighSerial() const { return m_highSerial; }
    float GetCalibrationError() const { return m_calibrationError; }
    int IsCalibrationOk() const { return m_calibrationOk ? 1 : 0; }
    int GetReceivedRecordingCount() const { return int(m_received.size()); }
    int GetExpectedRecordingCount() const { return m_expected; }
    QString GetLastFilePath() const { return m_lastPath; }
    const std::vector<QString>& GetReceivedRecordings() const { return m_received; }
    std::shared_ptr<const Preset> GetPreset() const { return m_preset; }
    std::shared_ptr<OrbFileFusion> GetFileFusion() const { return m_fileFusion; }

signals:
    void SignalUpdateTime(int seconds);
    void SignalUpdateStatus(int status);
    void SignalRequestedFilesReceived();
    void SignalRunCalibration();
    void SignalRunCalibration3Desk();
    void SignalRunFusion();
    void SignalUpdateReceivedStatus(int received, int expected);

public slots:
    void Timer();
    void Timer3Desk();
    void SlotRequestedFilesReceived();
    void SlotRunCalibration();
    void SlotRunCalibration3Desk();
    void SlotRunFusion();

private slots:
    // Joins the searches that have ended and takes the current one's result.
    void ReapSearches();
    // Runs what other threads handed over through OnOwnThread, in order.
    void RunPosted();

private:
    void SetStatus(int status);
    void Tick(bool threeDesk);
    bool CanStart() const;
    void PrepareRun(int countdown, int recording);
    bool IsSequence() const;
    // Runs fn on this object's thread: at once when called there, else
    // queued. The work crosses in a list of this object's under a mutex,
    // which orders it for the race detector as well; only a call by name
    // goes through Qt's queue.
    void OnOwnThread(std::function<void()> fn);
    void ReceiveFile(const QString& path, const std::string& serial);
    bool IsExpectedSender(const std::string& serial) const;
    void CopyFullBodySerials();
    std::vector<std::string> NetworkSerials() const;
    RecDeviceManager& Devices() const;

    void StartRecordingTwo();
    void StopRecordingTwo();
    void StartRecordingThree();
    void StopRecordingThree();
    void StartRecordingFusion();
    void StopRecordingFusion();
    void StopRecordingTurntable();
    // The end of the recording of the current run (calibration, fusion or
    // turntable), on the timer of that run.
    void EndRecording(bool threeDesk);
    void CalibrateTwo();
    void CalibrateThree();
    // One calibration over the received recordings, bound to its inputs.
    using CalibrationSearch =
        std::function<bool(MultiFusionCalibration& store, float& error, const std::atomic<bool>* stop)>;
    struct SearchThread;
    // Status 7 holds while the search runs off this thread; status 9 when it
    // ends, unless an abort came first.
    void SearchCalibration(CalibrationSearch search, bool fullBody);
    void TakeSearchResult(SearchThread& search);
    void FuseRecordings();

    QTimer m_timer;
    QTimer m_timer3Desk;
    int m_tickMs = 1000;
    std::shared_ptr<OrbFusionNetworkListener> m_networkListener;
    QObject* m_owner = nullptr;
    RecDeviceManager* m_devices = nullptr;
    int m_status = kIdle;
    std::shared_ptr<OrbFileFusion> m_fileFusion;
    int m_countdown = 0;
    int m_countdownInitial = 0;
    int m_recording = 0;
    int m_recordingInitial = 0;
    int m_mode = kNoMode;
    std::string m_baseSerial, m_targetSerial;
    std::string m_lowSerial, m_middleSerial, m_highSerial;
    int m_boardColumns = 0;
    int m_boardRows = 0;
    int m_expected = 0;
    // The network devices a fusion run counted, in registry order.
    std::vector<std::string> m_fusionSerials;
    std::vector<QString> m_received;
    int m_baseIndex = -1;
    QString m_basePath, m_targetPath;
    QString m_lowPath, m_middlePath, m_highPath;
    std::shared_ptr<const Preset> m_preset;
    bool m_calibrationOk = false;
    float m_calibrationError = -1.0f;
    std::string m_currentSerial;
    QString m_lastPath;
    bool m_abortNotice = false;
    std::unique_ptr<OrbFusionListener> m_fusionListener;
    std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted; // guarded by m_postedMutex
    QString m_receiveFolder;
    QString m_calibrationPath;
    // Counts the searches started; a search's end counts only for the last.
    int m_calibrationRun = 0;
    // Every search started and not yet joined, by run. An abort only tells
    // the current one to stop, so the window goes on at once while it winds
    // down; each is joined once its end arrives here, and all of them when
    // the coordinator goes, so none outlives what its search uses.
    std::map<int, std::unique_ptr<SearchThread>> m_searches;
    // Tells the current search to stop.
    void StopSearch();
    void StopAndJoinSearches();
    TwoCameraCalibration m_calibrateTwo;
    ThreeCameraCalibration m_calibrateThree;
};
