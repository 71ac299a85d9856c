#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <memory>
#include <string>
#include <vector>

// Videos the tests write with the ffmpeg command-line tool into one scratch
// folder per test run, each made on first use.
namespace fixtures {

// The path of a fixture, writing it first: "h264.mp4" (libx264, 160 x 96,
// 25 fps, 2 s, GOP 12 with B-frames), "hevc.mp4", "vp9.webm",
// "yuva444p.mkv" and "yuv420p10.mkv" (ffv1), "sar.avi" (mpeg4 720 x 576 at
// SAR 16:11), "rot90.mp4" (a display matrix), "nodur.mkv" (no duration),
// "nonkey.mp4" (starts with non-key packets), "fullrange.mp4" (BT.709 full
// range), "bt709.mp4" (BT.709 limited range), "tagged.mp4" (tags),
// "dup.mkv" (pairs of packets with equal times), "audio_only.m4a",
// "entry.zip" (h264.mp4 stored in a ZIP).
std::string Path(const std::string& name);
// The scratch folder.
std::string Folder();

// Runs a shell command; its standard output, or fails the test.
std::string Run(const std::string& command, bool* succeeded = nullptr);

std::shared_ptr<vstreams::IStream> OpenFile(const std::string& path);
std::vector<char> ReadBytes(const std::string& path);
// A memory stream over a copy of the bytes.
std::shared_ptr<vstreams::IStream> MemoryStream(const std::vector<char>& bytes);

// ffprobe's packet presentation times of the video stream in microseconds,
// sorted and without repeats.
std::vector<int64_t> ProbePacketTimes(const std::string& path);
// Frame i of the video as ffmpeg decodes it, raw in its pixel format.
std::vector<uint8_t> RawFrame(const std::string& path, int index);

} // namespace fixtures
