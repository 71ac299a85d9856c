/*
 * Drives a calibration run: a timer ticks each second, and when the countdown reaches 0 one shot
 * takes a Canon picture, for extrinsics also a sensor frame, and looks for the board corners. A
 * shot that succeeds is counted and any other is repeated after a new countdown; the last one
 * needed starts the computation. The chessboard runs use the shot timer and the combined run the
 * test timer, but both share countdown, shot count and corner collections, so starting one stops
 * the other. Collections paired by index must grow together, so half-finished shots are taken
 * back.
 */
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/CanonCalibration/CanonPictureObserver.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/Threading.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTickMs = 1000;
constexpr int kPollMs = 33;

void LogLine(const QString& text) { LogHub::Log(text, false); }
void LogLine(const char* text) { LogHub::LogCString(text, false); }

// Also false for a null device and for one without info, so a camera that gives no info passes as
// not being a sensor.
bool IsDepthSensor(IRecDevice* device)
{
    if (!device)
        return false;
    const RecDeviceInfo* info = static_cast<const IRecDevice*>(device)->GetDeviceInfo();
    return info && IsDepthDeviceKind(info->Kind());
}

// Null for a null device as well, so the start calls need no null test of their own for the
// camera.
IRecColorDevice* AsColorDevice(IRecDevice* device) { return dynamic_cast<IRecColorDevice*>(device); }

template <class T>
void DropLast(std::vector<T>& entries)
{
    if (!entries.empty())
        entries.pop_back();
}

} // namespace

// Kept out of the constructor because shared_from_this works only once make_shared has finished.
// The observable gets a weak pointer and so does not keep the observer alive.
void PictureObserver::CreateObservable()
{
    // Throws std::bad_weak_ptr unless a shared pointer owns the observer.
    std::shared_ptr<PictureObserver> self = shared_from_this();
    m_observable = std::make_shared<CanonPictureObservable<PictureObserver>>(std::weak_ptr<PictureObserver>(self));
}

void PictureObserver::OnPicture(const void* bytes, int64_t count, int width, int height)
{
    if (m_owner)
        m_owner->OnPicture(bytes, count, width, height);
}

void CanonCalibration::ComplexFrameListener::OnComplexFrame(const ComplexFrame* frame)
{
    if (!m_owner || !frame)
        return;
    bool armed = true;
    // Several frames may arrive while the waiting thread sleeps. The exchange lets exactly one
    // caller turn true into false, so a second frame cannot overwrite the copy that is about to be
    // read.
    if (!m_active.compare_exchange_strong(armed, false, std::memory_order_acq_rel))
        return;
    m_owner->CopySensorFrame(*frame);
}

CanonCalibration::CanonCalibration(int waitLimitMs)
    : m_waitLimitMs(waitLimitMs)
    , m_shotTimer(std::make_unique<QTimer>())
    , m_testTimer(std::make_unique<QTimer>())
{
    m_listeners.reserve(10);
    Reset();
    // Both timers repeat until stopped, so one start gives a whole countdown and Tick has to stop
    // them at 0.
    connect(m_shotTimer.get(), &QTimer::timeout, this, &CanonCalibration::TimerShot);
    connect(m_testTimer.get(), &QTimer::timeout, this, &CanonCalibration::TimerShotTest);
}

// Neither timer is active while a shot is being taken, because Tick stops the timer first, so the
// answer is false until the countdown restarts.
bool CanonCalibration::IsRunning() const { return m_shotTimer->isActive() || m_testTimer->isActive(); }

bool CanonCalibration::StartCalibrate(IRecDevice* sensor, IRecDevice* camera)
{
    IRecColorDevice* canon = AsColorDevice(camera);
    if (!canon || !IsDepthSensor(sensor) || IsDepthSensor(camera))
        return false;
    m_shotTimer->stop();
    // The run computes intrinsics and extrinsics anew, so the camera's records in both tables go
    // first. A run stopped halfway leaves the camera without them.
    ForgetDevice(camera);
    Reset();
    // RunCount lifts a setting below 1 to 1; an interval of 0 thus means a shot on the first tick.
    m_countdown = RunCount(ShotsInterval);
    m_shotsDone = 0;
    m_extrinsicsMode = false;
    SetRunDevices(sensor, canon);
    LogLine("Start Calibrate");
    m_testTimer->start(kTickMs);
    return true;
}

bool CanonCalibration::StartCalibrateExtrinsics(IRecDevice* sensor, IRecDevice* camera)
{
    IRecColorDevice* canon = AsColorDevice(camera);
    // This run solves only the position of a camera whose intrinsics are known, so they are a
    // precondition and, unlike in the other two starts, ForgetDevice is not called.
    if (!canon || !IsDepthSensor(sensor) || IsDepthSensor(camera) || !HasIntrinsics(camera))
        return false;
    m_testTimer->stop();
    Reset();
    m_countdown = RunCount(ExtrinsicsShotsInterval);
    m_extrinsicsMode = true;
    m_shotsDone = 0;
    SetRunDevices(sensor, canon);
    LogLine("Start Calibrate extrinsics");
    m_shotTimer->start(kTickMs);
    return true;
}

bool CanonCalibration::StartCalibrateIntrinsics(IRecDevice* camera)
{
    IRecColorDevice* canon = AsColorDevice(camera);
    if (!canon || IsDepthSensor(camera))
        return false;
    m_testTimer->stop();
    ForgetDevice(camera);
    Reset();
    m_countdown = RunCount(IntrinsicsShotsInterval);
    m_shotsDone = 0;
    m_extrinsicsMode = false;
    // IntrinsicsShot takes no sensor frame, so the sensor of an earlier run is simply kept.
    SetRunDevices(m_sensorDevice, canon);
    LogLine("Start Calibrate intrinsics");
    m_shotTimer->start(kTickMs);
    return true;
}

// Ends a run without a Done event. Calibrated records and listeners stay, and the picture observer
// is kept for the next run.
void CanonCalibration::StopCalibration()
{
    m_shotTimer->stop();
    m_testTimer->stop();
    Reset();
    SetRunDevices(nullptr, nullptr);
    m_countdown = 0;
    m_shotsDone = 0;
    m_extrinsicsMode = false;
}

// A null or already registered listener is ignored, so nobody gets the same event twice.
void CanonCalibration::AddListener(ICanonCalibrationListener* listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
}

// The last entry fills the gap, so the calling order changes: removing A from A, B, C leaves C, B.
void CanonCalibration::RemoveListener(ICanonCalibrationListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    *it = m_listeners.back();
    m_listeners.pop_back();
}

void CanonCalibration::Notify(int event, int32_t secondsLeft, int32_t status, double error1, double error2)
{
    // A listener may remove itself (a screen closing from its message box),
    // so the list is walked over a copy.
    const std::vector<ICanonCalibrationListener*> listeners = m_listeners;
    for (ICanonCalibrationListener* l : listeners) {
        // Each event uses only the arguments it passes on; the callers give 0 for the rest. The
        // error of a single run travels in error1, while EvDone carries intrinsics in error1 and
        // extrinsics in error2.
        switch (event) {
        case EvIntrinsicsCountdown: l->OnIntrinsicsCountdown(secondsLeft); break;
        case EvIntrinsicsShot: l->OnIntrinsicsShot(status); break;
        case EvIntrinsicsShotsDone: l->OnIntrinsicsShotsDone(); break;
        case EvIntrinsicsDone: l->OnIntrinsicsDone(status, error1); break;
        case EvExtrinsicsCountdown: l->OnExtrinsicsCountdown(secondsLeft); break;
        case EvExtrinsicsShot: l->OnExtrinsicsShot(status); break;
        case EvExtrinsicsShotsDone: l->OnExtrinsicsShotsDone(); break;
        case EvExtrinsicsDone: l->OnExtrinsicsDone(status, error1); break;
        case EvCountdown: l->OnCountdown(secondsLeft); break;
        case EvShot: l->OnShot(status); break;
        case EvShotsDone: l->OnShotsDone(); break;
        case EvDone: l->OnDone(status, error1, error2); break;
        default: return;
        }
    }
}

bool CanonCalibration::TakeCanonPicture()
{
    // Cleared before the picture is asked for, so that one left from an earlier shot cannot end
    // this wait.
    m_pictureReady.store(false, std::memory_order_release);
    if (!m_canonDevice)
        return false;
    if (!m_pictureObserver) {
        m_pictureObserver = std::make_shared<PictureObserver>(this);
        m_pictureObserver->CreateObservable();
    }
    // Another camera object of a later run gets the observable too.
    if (m_observedCanon != m_canonDevice) {
        m_canonDevice->AddObserver(m_pictureObserver->Observable());
        m_observedCanon = m_canonDevice;
    }
    if (!m_canonDevice->TakePicture())
        return false;
    QElapsedTimer clock;
    clock.start();
    // Blocks the calling thread. With the default limit of 30000 ms and 33 ms per sleep this makes
    // at most about 909 looks.
    while (clock.elapsed() < m_waitLimitMs) {
        if (IsPictureReady())
            return true;
        Threading::SleepMs(kPollMs);
    }
    return IsPictureReady();
}

bool CanonCalibration::GrabSensorFrame()
{
    m_sensorFrameReady.store(false, std::memory_order_release);
    if (!m_sensorDevice)
        return false;
    ComplexFrameListener listener(this);
    m_sensorDevice->AddComplexFrameListener(&listener, true);
    listener.Arm();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < m_waitLimitMs && !IsSensorFrameReady())
        Threading::SleepMs(kPollMs);
    // The listener is a local object, so the device must let go of it before this method returns,
    // also after a timeout.
    m_sensorDevice->RemoveComplexFrameListener(&listener);
    return IsSensorFrameReady();
}

void CanonCalibration::SetPictureFromFrame(RecFrame* frame)
{
    if (!frame)
        return;
    // OnPicture copies the bytes, so the local buffer may go when this returns. The picture then
    // counts as ready even if the frame was empty.
    std::vector<uint8_t> bytes;
    frame->CopyData(bytes);
    OnPicture(bytes.data(), int64_t(bytes.size()), GetResolutionX(frame->Info()), GetResolutionY(frame->Info()));
}

void CanonCalibration::RestartShotTimer()
{
    m_countdown = RunCount(m_extrinsicsMode ? ExtrinsicsShotsInterval : IntrinsicsShotsInterval);
    m_shotTimer->start(kTickMs);
}

void CanonCalibration::RestartTestTimer()
{
    m_countdown = RunCount(ShotsInterval);
    m_testTimer->start(kTickMs);
}

// Decrements before reporting, so an interval of 3 is announced as 2, 1, 0, and the shot follows
// the 0.
bool CanonCalibration::Tick(QTimer& timer, int event)
{
    --m_countdown;
    LogLine(QString::asprintf("%d", m_countdown));
    Notify(event, m_countdown, 0, 0.0, 0.0);
    if (m_countdown > 0)
        return false;
    timer.stop();
    return true;
}

void CanonCalibration::TimerShot()
{
    if (!Tick(*m_shotTimer, m_extrinsicsMode ? EvExtrinsicsCountdown : EvIntrinsicsCountdown))
        return;
    if (m_extrinsicsMode)
        ExtrinsicsShot();
    else
        IntrinsicsShot();
}

void CanonCalibration::TimerShotTest()
{
    if (Tick(*m_testTimer, EvCountdown))
        DoShotTest();
}

void CanonCalibration::IntrinsicsShot()
{
    // The branches form a chain in which each test does the next step of the shot, so the first
    // failure decides the reported status and the later steps are not run.
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvIntrinsicsShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if (const unsigned status = FindCanonChessboardCorners()) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvIntrinsicsShot, 0, int32_t(status), 0.0, 0.0);
    } else {
        // Sent before the count goes up, so a listener that asks GetShotsDone here gets the number
        // without this shot.
        Notify(EvIntrinsicsShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(IntrinsicsShotsCount)) {
            Notify(EvIntrinsicsShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double error = 0.0;
            // A refused result still reports its error, or 0 when none was reached.
            const bool ok = CalibrateIntrinsicsChessboard(error);
            Notify(EvIntrinsicsDone, 0, ok ? 0 : kComputationRefused, error, 0.0);
            LogLine(QString::asprintf(ok ? "Calibration done. Error value: %f" : "Calibration FAILED. Error value: %f",
                                      error));
            return;
        }
    }
    RestartShotTimer();
}

// The Canon half is checked before the sensor frame is grabbed, so a picture without usable
// corners costs no sensor wait.
void CanonCalibration::ExtrinsicsShot()
{
    unsigned status = 0;
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvExtrinsicsShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if ((status = FindCanonChessboardCorners()) != 0) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvExtrinsicsShot, 0, int32_t(status), 0.0, 0.0);
    } else if (!GrabSensorFrame()) {
        LogLine("Shot Failed. Can't get frame from sensor");
        Notify(EvExtrinsicsShot, 0, kNoSensorFrame, 0.0, 0.0);
        // The Canon half of a shot that does not count.
        DropLast(CanonChessboardCorners);
    } else if ((status = FindSensorChessboardCorners3D()) != 0) {
        LogLine("Shot Failed. Can't get corners from Sensor frame");
        Notify(EvExtrinsicsShot, 0, int32_t(status), 0.0, 0.0);
        // The lists are matched shot by shot: after two good shots the Canon list holds three
        // entries here and goes back to two, level with SensorCorners3D.
        DropLast(CanonChessboardCorners);
    } else {
        Notify(EvExtrinsicsShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(ExtrinsicsShotsCount)) {
            Notify(EvExtrinsicsShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double error = 0.0;
            const bool ok = CalibrateExtrinsics(error);
            Notify(EvExtrinsicsDone, 0, ok ? 0 : kComputationRefused, error, 0.0);
            LogLine(QString::asprintf(ok ? "Calibration done. Error value: %f" : "Calibration FAILED. Error value: %f",
                                      error));
            return;
        }
    }
    RestartShotTimer();
}

void CanonCalibration::DoShotTest()
{
    MakeCharucoBoard();
    unsigned status = 0;
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if (!GrabSensorFrame()) {
        LogLine("Shot Failed. Can't get frame from sensor");
        Notify(EvShot, 0, kNoSensorFrame, 0.0, 0.0);
    } else if ((status = FindColorCharucoCorners3D()) != 0) {
        LogLine("Shot Failed. Can't get corners from Sensor frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
    } else if ((status = FindCanonCharucoMarkers()) != 0) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
        // The sensor side was stored first, in six collections; each loses its last entry so that
        // they stay level with the Canon ones.
        DropLast(SensorMarkerCorners);
        DropLast(SensorMarkerIds);
        DropLast(SensorImages);
        DropLast(SensorCharucoCorners);
        DropLast(SensorCharucoIds);
        DropLast(SensorCorners3D);
    } else {
        Notify(EvShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(ShotsCount)) {
            Notify(EvShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double errorI = 0.0, errorE = 0.0;
            // Both computations run even if the first is refused, so one report can name both
            // errors.
            const bool okI = CalibrateIntrinsicsCharuco(errorI);
            const bool okE = CalibrateExtrinsicsCharuco(errorE);
            FinishCombined(okI, okE, errorI, errorE);
            return;
        }
    }
    RestartTestTimer();
}

void CanonCalibration::FinishCombined(bool intrinsicsOk, bool extrinsicsOk, double intrinsicsError,
                                      double extrinsicsError)
{
    Notify(EvDone, 0, intrinsicsOk && extrinsicsOk ? 0 : kComputationRefused, intrinsicsError, extrinsicsError);
    const QString extrinsic = QString::asprintf("Error value extrinsic: %f", extrinsicsError);
    auto line = [&](const char* first) { LogLine(QString::asprintf(first, intrinsicsError) + extrinsic); };
    if (intrinsicsOk && extrinsicsOk) {
        line("Calibration done. Error value intrinsic: %f");
        return;
    }
    // Not exclusive: when both fail, two lines are logged, each with both error values.
    if (!extrinsicsOk)
        line("Extrinsic Calibration FAILED. EError value intrinsic: %f");
    if (!intrinsicsOk)
        line("Intrinsic Calibration FAILED. EError value intrinsic: %f");
}

// ---- the combined-shot variants that nothing starts --------------------------

void CanonCalibration::DoShotTestStaticSensor()
{
    unsigned status = 0;
    // The sensor is taken as fixed: its frame and markers are taken until the first counted shot,
    // and later shots add Canon pictures only.
    if (m_shotsDone == 0)
        MakeCharucoBoard();
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if (m_shotsDone == 0 && !GrabSensorFrame()) {
        LogLine("Shot Failed. Can't get frame from sensor");
        Notify(EvShot, 0, kNoSensorFrame, 0.0, 0.0);
    } else if (m_shotsDone == 0 && (status = FindColorCharucoMarkers()) != 0) {
        LogLine("Shot Failed. Can't get corners from Sensor frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
    } else if ((status = FindCanonCharucoMarkers()) != 0) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
        // Before the first counted shot these lists hold nothing but this shot's entries, so
        // clearing them takes back exactly that.
        if (m_shotsDone == 0) {
            SensorMarkerCorners.clear();
            SensorMarkerIds.clear();
            SensorImages.clear();
        }
    } else {
        Notify(EvShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(ShotsCount)) {
            Notify(EvShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double errorI = 0.0, errorE = 0.0;
            const bool okI = CalibrateIntrinsicsCharuco(errorI);
            const bool okE = CalibrateExtrinsicsCharucoColor(errorE);
            FinishCombined(okI, okE, errorI, errorE);
            return;
        }
    }
    RestartTestTimer();
}

// Both frames are taken before either is searched; the sensor is searched first, so a Canon
// failure has only SensorCorners3D to take back.
void CanonCalibration::DoShotTestChessboard()
{
    unsigned status = 0;
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if (!GrabSensorFrame()) {
        LogLine("Shot Failed. Can't get frame from sensor");
        Notify(EvShot, 0, kNoSensorFrame, 0.0, 0.0);
    } else if ((status = FindSensorChessboardCorners3D()) != 0) {
        LogLine("Shot Failed. Can't get corners from Sensor frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
    } else if ((status = FindCanonChessboardCorners()) != 0) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
        DropLast(SensorCorners3D);
    } else {
        Notify(EvShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(ShotsCount)) {
            Notify(EvShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double errorI = 0.0, errorE = 0.0;
            const bool okI = CalibrateIntrinsicsChessboard(errorI);
            const bool okE = CalibrateExtrinsicsWithDiagnostics(errorE);
            FinishCombined(okI, okE, errorI, errorE);
            return;
        }
    }
    RestartTestTimer();
}

void CanonCalibration::DoShotTestChessboardStaticSensor()
{
    // The sensor is asked and searched only while no shot has counted; the && skips both calls
    // afterwards, so ColorChessboardCorners ends with a single entry for the whole run.
    unsigned status = 0;
    if (!TakeCanonPicture()) {
        LogLine("Shot Failed. Can't get frame from Canon");
        Notify(EvShot, 0, kNoCanonPicture, 0.0, 0.0);
    } else if (m_shotsDone == 0 && !GrabSensorFrame()) {
        LogLine("Shot Failed. Can't get frame from sensor");
        Notify(EvShot, 0, kNoSensorFrame, 0.0, 0.0);
    } else if (m_shotsDone == 0 && (status = FindColorChessboardCorners()) != 0) {
        LogLine("Shot Failed. Can't get corners from Sensor frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
    } else if ((status = FindCanonChessboardCorners()) != 0) {
        LogLine("Shot Failed. Can't get corners from Canon frame");
        Notify(EvShot, 0, int32_t(status), 0.0, 0.0);
        // From the second shot on, the stored entry belongs to a counted shot and must stay.
        if (m_shotsDone == 0)
            DropLast(ColorChessboardCorners);
    } else {
        Notify(EvShot, 0, 0, 0.0, 0.0);
        ++m_shotsDone;
        LogLine(QString::asprintf("Shots count: %d", m_shotsDone));
        if (m_shotsDone == RunCount(ShotsCount)) {
            Notify(EvShotsDone, 0, 0, 0.0, 0.0);
            LogLine("All shots done");
            double errorI = 0.0, errorE = 0.0;
            const bool okI = CalibrateIntrinsicsChessboard(errorI);
            const bool okE = CalibrateExtrinsicsChessboardColor(errorE);
            FinishCombined(okI, okE, errorI, errorE);
            return;
        }
    }
    RestartTestTimer();
}
