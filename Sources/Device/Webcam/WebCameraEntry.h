#pragma once

#include "Sources/Device/Webcam/CaptureBackend.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The serial of a camera from its device path: the characters after the
// second '#' up to the third '#' (or the end), every '&' left out; only the
// first 253 characters of the path count.
std::string WebcamIdentifierFromDevicePath(const std::string& devicePath);
// The name as listed, cut to 253 characters.
std::string WebcamNameFromListing(const std::string& name);

// One camera whose name matched the configured camera name. It has its own
// capture instance, probes the camera once when made (set up at the
// configured size, focus fixed, stopped again) and keeps the size the
// camera accepted with a frame buffer of that size. Every call into the
// capture instance happens under the entry mutex.
class WebCameraEntry
{
public:
    WebCameraEntry(int index, std::string identifier, std::string name, std::unique_ptr<CaptureBackend> capture);
    ~WebCameraEntry();
    WebCameraEntry(const WebCameraEntry&) = delete;
    WebCameraEntry& operator=(const WebCameraEntry&) = delete;

    // Sets the camera up again at the probed size; the result is not
    // examined (a camera that fails simply yields no images).
    void Start();
    void Stop();
    // The frame buffer holding the new image: R, G, B rows, flipped and
    // mirrored as "FlipImage" and "MirrorImage" say at this call. Null when
    // stopped, when there is no new image, when it cannot be taken or when
    // its size is not the probed one. Valid until the next call.
    const std::uint8_t* GrabFrame();
    // The probed frame size in bytes (width x height x 3).
    int GetFrameSize();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int Index() const { return m_index; }
    const std::string& Identifier() const { return m_identifier; }
    const std::string& Name() const { return m_name; }
    bool IsStarted();

private:
    const int m_index;
    const std::string m_identifier;
    const std::string m_name;
    std::unique_ptr<CaptureBackend> m_capture;
    int m_width = 0;
    int m_height = 0;
    bool m_started = false;
    std::vector<std::uint8_t> m_frame;
    std::mutex m_mutex;
};
