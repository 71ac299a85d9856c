/*
 * Finds video capture nodes through sysfs and drives each camera through an OpenCV capture object.
 * ListDevices builds the table that maps a camera index to its /dev/videoN number; NodeNumber
 * fills it on first use, so set-up works without a prior listing. SetupDevice opens the camera and
 * records the accepted size, then IsFrameNew grabs a frame and Retrieve decodes that same frame,
 * so they must be called in this order. The state of each camera lives in a map keyed by index.
 */
#include "Sources/Device/Webcam/V4l2CaptureBackend.h"

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first line of a small sysfs attribute file; empty when unreadable.
std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// N of a "videoN" name; -1 for any other name.
int VideoNodeNumber(const std::string& name)
{
    if (name.size() <= 5 || name.compare(0, 5, "video") != 0)
        return -1;
    int number = 0;
    for (std::size_t i = 5; i < name.size(); ++i) {
        // The bound is tested before the multiplication, so the largest result is 1000009 (from
        // video1000009) and int cannot overflow; one more digit gives -1.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || number > 100000)
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

V4l2CaptureBackend::V4l2CaptureBackend(std::string sysfsRoot)
    : m_sysfsRoot(std::move(sysfsRoot))
{
}

V4l2CaptureBackend::~V4l2CaptureBackend() = default;

std::string V4l2CaptureBackend::DevicePathOfNode(const std::string& nodeFolder)
{
    const fs::path node(nodeFolder);
    std::error_code error;
    // The link must be resolved: the climb below follows the hardware tree, whereas the parents of
    // the unresolved path are class folders. On failure the ids stay 0000 and the unique field
    // stays empty.
    const fs::path device = fs::canonical(node / "device", error);
    std::string vendor = "0000";
    std::string product = "0000";
    std::string unique = error ? std::string() : device.filename().string();
    if (!error) {
        // The node's "device" is a USB interface; its USB device is the
        // nearest folder above that names a vendor.
        for (fs::path at = device; !at.empty() && at != at.root_path(); at = at.parent_path()) {
            const std::string vendorId = ReadAttribute(at / "idVendor");
            if (vendorId.empty())
                continue;
            vendor = Lowered(vendorId);
            product = Lowered(ReadAttribute(at / "idProduct"));
            const std::string serial = ReadAttribute(at / "serial");
            unique = serial.empty() ? at.filename().string() : serial;
            break;
        }
    }
    // '#' separates the fields: a serial holding one would shift them.
    std::replace(unique.begin(), unique.end(), '#', '_');
    // For example, idVendor 1A2B, idProduct 0C3D and serial 12#34 on video0 give
    // usb#vid_1a2b&pid_0c3d#12_34#video0, from which WebcamIdentifierFromDevicePath takes 12_34.
    return "usb#vid_" + vendor + "&pid_" + product + "#" + unique + "#" + node.filename().string();
}

std::vector<CaptureDeviceDescription> V4l2CaptureBackend::ListDevices()
{
    std::vector<std::pair<int, fs::path>> found;
    std::error_code error;
    // The error_code forms do not throw: an unreadable root gives an empty list, and a failure
    // midway ends the loop with the nodes found so far.
    for (fs::directory_iterator it(m_sysfsRoot, error), end; !error && it != end; it.increment(error)) {
        const int number = VideoNodeNumber(it->path().filename().string());
        if (number < 0)
            continue;
        const std::string captureIndex = ReadAttribute(it->path() / "index");
        // A node without a readable index is kept; only a value other than 0 excludes it.
        if (!captureIndex.empty() && captureIndex != "0")
            continue;
        found.emplace_back(number, it->path());
    }
    // Pairs compare by number first, so video2 comes before video10, which a sort of the folder
    // names would reverse. The cut below then keeps the lowest numbers.
    std::sort(found.begin(), found.end());
    if (found.size() > std::size_t(kMaxDevices))
        found.resize(std::size_t(kMaxDevices));

    m_nodes.clear();
    std::vector<CaptureDeviceDescription> list;
    for (const auto& entry : found) {
        // The position in m_nodes is the camera index the other methods take: with capture nodes
        // video0 and video2, index 1 opens /dev/video2.
        m_nodes.push_back(entry.first);
        CaptureDeviceDescription description;
        description.name = ReadAttribute(entry.second / "name");
        description.devicePath = DevicePathOfNode(entry.second.string());
        list.push_back(std::move(description));
    }
    // Set even when nothing was found, so NodeNumber does not scan again; only another ListDevices
    // call refreshes the table.
    m_listed = true;
    return list;
}

int V4l2CaptureBackend::NodeNumber(int index)
{
    if (!m_listed)
        ListDevices();
    return index >= 0 && std::size_t(index) < m_nodes.size() ? m_nodes[std::size_t(index)] : -1;
}

V4l2CaptureBackend::Camera& V4l2CaptureBackend::CameraAt(int index)
{
    return m_cameras[index];
}

void V4l2CaptureBackend::SetIdealFrameRate(int index, int framesPerSecond)
{
    if (NodeNumber(index) >= 0)
        CameraAt(index).idealRate = framesPerSecond;
}

bool V4l2CaptureBackend::SetupDevice(int index, int width, int height, int /*connection*/)
{
    const int node = NodeNumber(index);
    if (node < 0)
        return false;
    Camera& camera = CameraAt(index);
    // Replacing the old object releases a capture still open from an earlier set-up before the
    // node is opened again.
    camera.capture = std::make_unique<cv::VideoCapture>();
    // Cleared first so that a failed open reports 0 x 0 instead of the former size.
    camera.width = 0;
    camera.height = 0;
    if (!camera.capture->open(node, cv::CAP_V4L2)) {
        camera.capture.reset();
        return false;
    }
    camera.capture->set(cv::CAP_PROP_FRAME_WIDTH, width);
    camera.capture->set(cv::CAP_PROP_FRAME_HEIGHT, height);
    if (camera.idealRate > 0)
        camera.capture->set(cv::CAP_PROP_FPS, camera.idealRate);
    // The requests above are not binding, so the size is read back; WebCameraEntry sizes its frame
    // buffer from these values.
    camera.width = static_cast<int>(camera.capture->get(cv::CAP_PROP_FRAME_WIDTH));
    camera.height = static_cast<int>(camera.capture->get(cv::CAP_PROP_FRAME_HEIGHT));
    return camera.width > 0 && camera.height > 0;
}

bool V4l2CaptureBackend::SetCameraControl(int index, int property, long value, long flags, bool /*useDefault*/)
{
    auto found = m_cameras.find(index);
    if (found == m_cameras.end() || !found->second.capture || property != kFocusProperty)
        return false;
    cv::VideoCapture& capture = *found->second.capture;
    if (flags == kManualControl) {
        // Autofocus goes off first, since it could otherwise move the focus away from the value
        // set next; only the result of the focus request is returned.
        capture.set(cv::CAP_PROP_AUTOFOCUS, 0);
        return capture.set(cv::CAP_PROP_FOCUS, double(value));
    }
    return capture.set(cv::CAP_PROP_AUTOFOCUS, 1);
}

int V4l2CaptureBackend::Width(int index) const
{
    const auto found = m_cameras.find(index);
    return found == m_cameras.end() ? 0 : found->second.width;
}

int V4l2CaptureBackend::Height(int index) const
{
    const auto found = m_cameras.find(index);
    return found == m_cameras.end() ? 0 : found->second.height;
}

bool V4l2CaptureBackend::IsFrameNew(int index)
{
    auto found = m_cameras.find(index);
    return found != m_cameras.end() && found->second.capture && found->second.capture->grab();
}

bool V4l2CaptureBackend::Retrieve(int index, cv::Mat& bgr, RowOrder& order)
{
    auto found = m_cameras.find(index);
    if (found == m_cameras.end() || !found->second.capture)
        return false;
    order = RowOrder::TopDown;
    return found->second.capture->retrieve(bgr) && !bgr.empty();
}

void V4l2CaptureBackend::StopDevice(int index)
{
    auto found = m_cameras.find(index);
    if (found != m_cameras.end() && found->second.capture)
        found->second.capture->release();
    // The record stays in the map with its size and ideal rate, so Width and Height still answer
    // after a stop and the next SetupDevice asks for the same rate.
    if (found != m_cameras.end())
        found->second.capture.reset();
}
