/*
 * Collects chessboard corners in one of two ways. For a local device, a listener on each stream
 * copies one frame into the collector's buffers and raises an atomic flag; the calling thread
 * polls the flags and then works on the copies with OpenCV and the coordinate mapper. For a
 * network device, the awaited serial and size are noted under the lock before the request goes
 * out, and AddRemoteCorners stores the answer and raises m_received. Buffers, flags and the
 * awaited request belong to the object, so one collector can run only one collection at a time.
 */
#include "Sources/Calibration/CornersCollector/CornersCollector.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Threads/Threading.h"

#include <QElapsedTimer>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace {

// The fast check gives up early on pictures without a board, which otherwise take the search
// longest.
constexpr int kFindFlags = cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE | cv::CALIB_CB_FAST_CHECK;

// Keeps the lock for a scope, so that early returns release it too. Copying is disabled because a
// copy would unlock a second time.
class Hold
{
public:
    explicit Hold(CriticalLock& lock)
        : m_lock(lock)
    {
        m_lock.Lock();
    }
    ~Hold() { m_lock.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CriticalLock& m_lock;
};

// The upper bounds also keep columns * rows at 4096 or less, so the products below cannot
// overflow.
bool IsPlausibleBoard(int columns, int rows) { return columns >= 2 && columns <= 64 && rows >= 2 && rows <= 64; }

// The result can be null, so it must be checked before its info is read.
RecFrame* StreamFrame(IRecDevice& device, bool depth)
{
    // Devices that keep their streams apart answer GetFrame; the rest only
    // know their colour and depth frames.
    if (RecFrame* frame = device.GetFrame(depth ? 3 : 2))
        return frame;
    return depth ? device.GetDepthFrame() : device.GetColorFrame();
}

std::string Identifier(IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    return info ? info->Identifier() : std::string();
}

// Both listeners registered for one collection, removed on every way out.
class ListenerScope
{
public:
    ListenerScope(CornersCollector* owner, RecFrame& colour, RecFrame& depth)
        : m_colourListener(owner, false)
        , m_depthListener(owner, true)
        , m_colour(colour)
        , m_depth(depth)
    {
        m_colour.AddListener(&m_colourListener);
        m_depth.AddListener(&m_depthListener);
    }
    // Runs before the listener members are destroyed, so the frames are not left with pointers to
    // dead listeners.
    ~ListenerScope()
    {
        m_colour.RemoveListener(&m_colourListener);
        m_depth.RemoveListener(&m_depthListener);
    }

private:
    CornersCollector::FrameListener m_colourListener;
    CornersCollector::FrameListener m_depthListener;
    RecFrame& m_colour;
    RecFrame& m_depth;
};

// The colour picture as OpenCV sees it, over the collector's bytes: three
// or four bytes a pixel; anything shorter is refused.
bool ColourImage(std::vector<uint8_t>& bytes, int width, int height, cv::Mat& image)
{
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels == 0)
        return false;
    // The image only wraps the bytes, so the vector must not be resized or freed while it is in
    // use. Four bytes are tested first because such a buffer would also pass the test for three:
    // 640 x 480 pixels need 1228800 bytes for the first case and 921600 for the second.
    if (bytes.size() >= pixels * 4)
        image = cv::Mat(height, width, CV_8UC4, bytes.data());
    else if (bytes.size() >= pixels * 3)
        image = cv::Mat(height, width, CV_8UC3, bytes.data());
    else
        return false;
    return true;
}

// An OpenCV exception counts as a board not found. With refine set, the corners are also moved to
// subpixel positions.
bool FindBoard(const cv::Mat& image, int columns, int rows, std::vector<cv::Point2f>& corners, bool refine)
{
    try {
        if (!cv::findChessboardCorners(image, cv::Size(columns, rows), corners, kFindFlags))
            return false;
        if (refine) {
            cv::Mat grey;
            cv::cvtColor(image, grey, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
            // The window is given as half sizes, so 11 searches 23 x 23 pixels around each corner;
            // -1 means no dead zone in its middle. The function needs a single-channel picture,
            // hence the grey copy.
            cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 30, 0.1));
        }
    } catch (const cv::Exception&) {
        return false;
    }
    return true;
}

} // namespace

CornersCollector::CornersCollector() = default;

CornersCollector::~CornersCollector() = default;

void CornersCollector::FrameListener::OnNewData(RecFrame* frame)
{
    // Counting starts at 5 and the test still holds at 0, so six frames go by and the seventh is
    // the first that can be copied.
    if (m_skipFrames >= 0) {
        --m_skipFrames;
        return;
    }
    // Once the flag is up, later frames are ignored; otherwise the buffer would be rewritten while
    // the collecting thread reads it.
    std::atomic<bool>& received = m_isDepth ? m_owner->m_depthFrameReceived : m_owner->m_colorFrameReceived;
    if (received.load(std::memory_order_acquire))
        return;
    // The frame is held by its producer while listeners run: its bytes are
    // read in place (a copy through the frame would wait for that hold).
    (m_isDepth ? m_owner->m_depthFrame : m_owner->m_colorFrame) = frame->Data();
    // Raised after the copy: the release pairs with the acquire in WaitFor and makes the bytes
    // visible to the waiting thread.
    received.store(true, std::memory_order_release);
}

bool CornersCollector::WaitFor(const std::atomic<bool>& a, const std::atomic<bool>& b) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < m_timeLimitMs && !(a.load(std::memory_order_acquire) && b.load(std::memory_order_acquire)))
        Threading::SleepMs(kPollMs);
    // Read once more after the loop, so a flag raised during the last sleep still counts as
    // success.
    return a.load(std::memory_order_acquire) && b.load(std::memory_order_acquire);
}

bool CornersCollector::TakeFrames(RecFrame& colour, RecFrame& depth)
{
    // Cleared before the listeners are registered, or a flag left from an earlier collection would
    // end the wait with old bytes.
    m_colorFrameReceived.store(false);
    m_depthFrameReceived.store(false);
    ListenerScope listeners(this, colour, depth);
    if (!WaitFor(m_colorFrameReceived, m_depthFrameReceived)) {
        LogHub::LogCString("ERROR. Corners Collector Time Out!", false);
        return false;
    }
    return true;
}

// A device without info or of a kind that is not a network one is handled locally; otherwise the
// request goes over the connection and this thread polls until an answer or the time limit.
bool CornersCollector::CollectCorners(const char* serial, int columns, int rows, std::vector<Point>& out)
{
    const std::string key = serial ? serial : "";
    IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(key);
    if (!device || !IsPlausibleBoard(columns, rows))
        return false;
    const RecDeviceInfo* info = device->GetDeviceInfo();
    if (!info || !IsNetworkDeviceKind(info->Kind()))
        return CollectLocalCorners(serial, columns, rows, out);

    {
        // All of this must be set before the request is sent, as an answer can arrive at once and
        // is dropped if its serial is not the awaited one. The old entry is emptied because
        // arriving corners are appended to it.
        Hold hold(m_lock);
        m_received.store(false);
        m_cornersBySerial[key].clear();
        m_waitingSerial = key;
        m_waitingCount = columns * rows;
    }
    // The connection hands arriving corners to this collector only for the
    // wait: nothing else would ever pass them on.
    auto receive = [this](const std::string& s, int count, const std::vector<float>& xyz) {
        // The announced count may exceed the floats that came: 160 floats hold 53 whole points, so
        // a count of 54 is cut to 53 and nothing is read past the end. Point is three packed
        // floats, which lets the list be read as points.
        const int complete = int(xyz.size() / 3);
        AddRemoteCorners(s.c_str(), count < complete ? count : complete,
                         reinterpret_cast<const Point*>(xyz.data()));
    };
    {
        // The guard ends before the wait, so the connection is not locked for the whole time
        // limit.
        ConnectionLockGuard lock;
        if (Connection* connection = lock.Get()) {
            connection->SetCornersReceiver(receive);
            connection->RetrieveChessboard3DCornersFromDevice(key, columns, rows);
        }
    }
    QElapsedTimer clock;
    clock.start();
    while (!m_received.load(std::memory_order_acquire) && clock.elapsed() < m_timeLimitMs)
        Threading::SleepMs(kPollMs);
    {
        // The receiver captures this collector, so it must be taken out before the collector can
        // go away, after a time-out as well.
        ConnectionLockGuard lock;
        if (Connection* connection = lock.Get())
            connection->SetCornersReceiver(nullptr);
    }
    Hold hold(m_lock);
    // From here on a late answer for this serial no longer matches and is dropped.
    m_waitingSerial.clear();
    if (!m_received.load(std::memory_order_acquire)) {
        LogHub::LogCString("ERROR. Time out", false);
        return false;
    }
    const std::vector<Point>& entry = m_cornersBySerial[key];
    if (int(entry.size()) != columns * rows) {
        LogHub::LogCString("ERROR. Invalid corners count", false);
        return false;
    }
    out.insert(out.begin(), entry.begin(), entry.end());
    return true;
}

void CornersCollector::AddRemoteCorners(const char* serial, int count, const Point* points)
{
    Hold hold(m_lock);
    const std::string key = serial ? serial : "";
    // Another device's answer is not the one asked for; a transfer larger
    // than the board is refused whole (the count check then reports it).
    if (key != m_waitingSerial)
        return;
    // An empty or oversized answer adds nothing, yet the flag below still goes up, so the caller
    // fails on the count at once and does not sit out the time limit.
    if (count > 0 && points && count <= m_waitingCount) {
        std::vector<Point>& entry = m_cornersBySerial[key];
        entry.insert(entry.end(), points, points + count);
    }
    m_received.store(true, std::memory_order_release);
}

// Returns a copy made under the lock, so the caller can use it while answers arrive. Looking up
// with find avoids creating an entry for an unknown serial.
std::vector<CornersCollector::Point> CornersCollector::StoredCorners(const std::string& serial)
{
    Hold hold(m_lock);
    const auto found = m_cornersBySerial.find(serial);
    return found == m_cornersBySerial.end() ? std::vector<Point>() : found->second;
}

// Converts the whole colour picture to camera points and then looks up the pixel of each corner.
bool CornersCollector::CollectLocalCorners(const char* serial, int columns, int rows, std::vector<Point>& out)
{
    IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(serial ? serial : "");
    if (!device || !IsPlausibleBoard(columns, rows))
        return false;
    RecCoordinateMapper mapper(device);
    RecFrame* colour = StreamFrame(*device, false);
    RecFrame* depth = StreamFrame(*device, true);
    if (!colour || !depth)
        return false;
    const std::string id = Identifier(*device);
    const DepthDistortionStore& store = RecDeviceManager::Instance().GetCalibrationStore();
    const bool useDdm = store.HasMap(id);
    const int cw = GetResolutionX(colour->Info()), ch = GetResolutionY(colour->Info());
    const int dw = GetResolutionX(depth->Info()), dh = GetResolutionY(depth->Info());
    if (!TakeFrames(*colour, *depth))
        return false;
    cv::Mat image;
    std::vector<cv::Point2f> corners;
    if (!ColourImage(m_colorFrame, cw, ch, image) || !FindBoard(image, columns, rows, corners, true)) {
        LogHub::LogCString("CV Can't find corners", false);
        return false;
    }
    // Depth samples take two bytes, and the mapper is told there are dw * dh of them: 512 x 424
    // needs 434176 bytes.
    if (m_depthFrame.size() < size_t(dw) * size_t(dh) * 2)
        return false;
    // Pixels the mapper leaves unwritten (devices without a colour-to-depth
    // map) read as no depth.
    std::vector<float> map(size_t(cw) * size_t(ch) * 3, -std::numeric_limits<float>::infinity());
    if (!mapper.ColorPixelsToCameraPoints(reinterpret_cast<const uint16_t*>(m_depthFrame.data()), dw, dh, cw, ch,
                                          map.data()))
        return false;
    for (const cv::Point2f& corner : corners) {
        // Rounds to the nearest pixel, which can step off the picture: in a width of 1920, 1919.6
        // becomes 1920 and the corner is skipped.
        const int u = int(corner.x + 0.5f), v = int(corner.y + 0.5f);
        if (u < 0 || u >= cw || v < 0 || v >= ch)
            continue;
        // Three floats a pixel, row by row: u = 2, v = 1 in a width of 1920 starts at (1920 + 2) *
        // 3 = 5766.
        const float* p = &map[(size_t(v) * size_t(cw) + size_t(u)) * 3];
        const float X = p[0], Y = p[1], Z = p[2];
        float corrected = Z;
        if (useDdm) {
            // The distortion map is addressed by depth pixels, so the colour pixel is mapped
            // first. If that fails, Z stays uncorrected. X and Y keep the mapper's values in
            // either case.
            float at[2] = {-1.0f, -1.0f};
            if (mapper.MapColorPointToDepth(float(u), float(v), cw, ch, dw, dh, at) && at[0] > -1.0f && at[1] > -1.0f)
                corrected = store.Correct(id, int(at[0]), int(at[1]), Z);
        }
        const float minusInf = -std::numeric_limits<float>::infinity();
        // A corner without depth ends the loop but not the call: out keeps the corners before it
        // and the result is still true, so the number of points tells whether the board is
        // complete.
        if (X == minusInf || Y == minusInf || Z == minusInf || Z == 0.0f) {
            LogHub::LogCString("One of corners has't depth", false);
            break;
        }
        out.push_back({X / 10.0f, Y / 10.0f, corrected / 10.0f});
    }
    return true;
}

// Maps each corner to a depth pixel and unprojects the sample there. One corner without a valid
// depth pixel fails the whole call; points added before it stay in out.
bool CornersCollector::CollectCornersWithDeviceIntrinsics(const char* serial, int columns, int rows,
                                                          std::vector<Point>& out)
{
    IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(serial ? serial : "");
    if (!device || !IsPlausibleBoard(columns, rows))
        return false;
    const RecDeviceInfo* info = device->GetDeviceInfo();
    if (info && IsNetworkDeviceKind(info->Kind())) {
        LogTranslatedError(QStringLiteral("Net devices are not supported"));
        return false;
    }
    // A focal length that is still 0 after these calls yields 0 for its axis below, which avoids a
    // division by zero.
    float fx = 0, fy = 0, cx = 0, cy = 0;
    device->GetIntrinsic('*', &fx);
    device->GetIntrinsic('+', &fy);
    device->GetIntrinsic(',', &cx);
    device->GetIntrinsic('-', &cy);
    RecCoordinateMapper mapper(device);
    RecFrame* colour = StreamFrame(*device, false);
    RecFrame* depth = StreamFrame(*device, true);
    if (!colour || !depth)
        return false;
    const int cw = GetResolutionX(colour->Info()), ch = GetResolutionY(colour->Info());
    const int dw = GetResolutionX(depth->Info()), dh = GetResolutionY(depth->Info());
    if (!TakeFrames(*colour, *depth))
        return false;
    cv::Mat image;
    std::vector<cv::Point2f> corners;
    if (!ColourImage(m_colorFrame, cw, ch, image) || !FindBoard(image, columns, rows, corners, false)) {
        LogHub::LogCString("CV Can't find corners", false);
        return false;
    }
    const auto* samples = reinterpret_cast<const uint16_t*>(m_depthFrame.data());
    const size_t sampleCount = m_depthFrame.size() / 2;
    for (const cv::Point2f& corner : corners) {
        float at[2] = {0.0f, 0.0f};
        const bool mapped = mapper.MapColorPointToDepth(float(int(corner.x + 0.5f)), float(int(corner.y + 0.5f)), cw,
                                                        ch, dw, dh, at);
        const int column = int(at[0]), row = int(at[1]);
        // A pixel off the depth frame has no sample to read.
        const bool inside = column >= 0 && row >= 0 && column < dw && row < dh &&
                            size_t(row) * size_t(dw) + size_t(column) < sampleCount;
        if (!mapped || !inside) {
            LogHub::LogCString("One of the corners is invalid", false);
            return false;
        }
        const float Z = float(samples[size_t(row) * size_t(dw) + size_t(column)]);
        // Pinhole unprojection: at[0] = 300, cx = 260, fx = 400 and Z = 1000 give X = 40 * 1000 /
        // 400 = 100. The fractional position is used here; only the sample lookup takes the whole
        // pixel.
        out.push_back({fx != 0.0f ? (at[0] - cx) * Z / fx : 0.0f, fy != 0.0f ? (at[1] - cy) * Z / fy : 0.0f, Z});
    }
    return true;
}
