/*
 * Reads a recorded sequence of depth and colour pictures from a folder. Open parses the text index
 * into entries, and ReadFrame later loads the pictures of one entry from disk, so the source
 * itself holds the index and not the pictures. Open, ParseFrameIndex and ReadFrame work on local
 * results and hand them over only after full success; the reason for a failure goes back in the
 * error string.
 */
#include "Sources/Device/RealSense/PngFolder/PngFolderSource.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace simscene {

namespace {

constexpr size_t kMaxIndexBytes = 64u * 1024u * 1024u;
constexpr size_t kMaxPngBytes = 256u * 1024u * 1024u;
constexpr int kMaxSide = 8192;
const uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

bool ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes)
{
    // Opening at the end makes tellg give the file size, which is held against the limit before
    // memory is reserved for it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size_t(size) > limit)
        return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    // An empty file counts as read, without a read into the data pointer of an empty vector.
    return size == 0 || bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Decodes a PNG after checking its magic and its header's size, so a
// malformed or huge file never reaches an allocation of its choosing.
bool DecodePng(const uint8_t* data, size_t size, cv::Mat& image, std::string& error)
{
    // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, checksum
    // 4. With that many present, the reads at offsets 12 to 23 below stay inside the data.
    if (!data || size < 33 || std::memcmp(data, kPngMagic, 8) != 0)
        return Fail(error, "not a PNG file");
    if (size > kMaxPngBytes)
        return Fail(error, "PNG file too large");
    // PNG stores numbers with the high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    const auto be32 = [&](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
               uint32_t(data[at + 3]);
    };
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        return Fail(error, "PNG file without a header chunk");
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide))
        return Fail(error, "PNG picture size out of range");
    try {
        // The matrix only wraps the caller's bytes, hence the const_cast; the int cast holds
        // because the size is at most 256 MiB here. IMREAD_UNCHANGED keeps 16-bit samples and an
        // alpha channel, which the callers test for.
        const cv::Mat buffer(1, int(size), CV_8UC1, const_cast<uint8_t*>(data));
        image = cv::imdecode(buffer, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception&) {
        image.release();
    }
    if (image.empty())
        return Fail(error, "the PNG file cannot be decoded");
    return true;
}

// The whole token must be used up, so "1.5x" fails; "nan" and "inf" fail as not finite.
bool ParseNumber(const std::string& token, double& value)
{
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end && *end == '\0' && !token.empty() && std::isfinite(value);
}

} // namespace

bool ParseFrameIndex(const std::string& text, std::vector<PngFrameEntry>& entries, std::string& error)
{
    if (text.size() > kMaxIndexBytes)
        return Fail(error, "index too large");
    // The number parsers below stop at a zero byte and would take a token cut short by one for a
    // complete number.
    if (text.find('\0') != std::string::npos)
        return Fail(error, "index holds a zero byte");
    std::vector<PngFrameEntry> parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        if (tokens.size() != 3 && tokens.size() != 10)
            return Fail(error, where + "expected a time stamp, two names and optionally seven pose numbers");
        PngFrameEntry entry;
        char* end = nullptr;
        // strtoll reports overflow through errno and does not reset it on success, so an old
        // ERANGE has to be cleared first.
        errno = 0;
        const long long stamp = std::strtoll(tokens[0].c_str(), &end, 10);
        if (!end || *end != '\0' || errno == ERANGE || stamp < 0)
            return Fail(error, where + "the time stamp is not a whole number of 100 ns");
        entry.timeStamp = stamp;
        // Equal stamps are refused too: 100 after 100 fails, 101 after 100 passes.
        if (!parsed.empty() && entry.timeStamp <= parsed.back().timeStamp)
            return Fail(error, where + "the time stamps do not rise");
        entry.depthName = tokens[1];
        if (tokens[2] != "-")
            entry.colorName = tokens[2];
        for (const std::string* name : {&entry.depthName, &entry.colorName})
            if (!name->empty() && !vpath::IsPlainName(*name, vpath::NameKind::RelativePath))
                return Fail(error, where + "the name \"" + *name + "\" leaves the folder");
        if (tokens.size() == 10) {
            double v[7];
            for (int i = 0; i < 7; ++i)
                if (!ParseNumber(tokens[size_t(3 + i)], v[i]) || std::fabs(v[i]) > 1e6)
                    return Fail(error, where + "a pose number is not a finite number");
            // Eigen's constructor takes w first, which matches the index order qw qx qy qz. The
            // quaternion need not have unit length: 2 0 0 0 is normalised to the identity
            // rotation. A length below 1e-9 is refused because it gives no usable direction.
            const Eigen::Quaterniond q(v[3], v[4], v[5], v[6]);
            if (q.norm() < 1e-9)
                return Fail(error, where + "the pose rotation is a zero quaternion");
            entry.hasPose = true;
            entry.pose.position = Eigen::Vector3d(v[0], v[1], v[2]);
            entry.pose.rotation = q.normalized().toRotationMatrix();
        }
        parsed.push_back(std::move(entry));
    }
    if (parsed.empty())
        return Fail(error, "the index lists no frame");
    entries = std::move(parsed);
    return true;
}

bool DecodeDepthPng(const uint8_t* data, size_t size, std::vector<uint16_t>& depth, int& width, int& height,
                    std::string& error)
{
    cv::Mat image;
    if (!DecodePng(data, size, image, error))
        return false;
    if (image.type() != CV_16UC1)
        return Fail(error, "a depth picture must be a 16-bit one-channel PNG");
    width = image.cols;
    height = image.rows;
    depth.resize(size_t(width) * height);
    // Rows are copied one by one because a matrix row may take more memory than its pixels; the
    // output is tightly packed.
    for (int r = 0; r < height; ++r)
        std::memcpy(depth.data() + size_t(r) * width, image.ptr<uint16_t>(r), size_t(width) * 2);
    return true;
}

bool DecodeColorPng(const uint8_t* data, size_t size, std::vector<uint8_t>& bgra, int& width, int& height,
                    std::string& error)
{
    cv::Mat image;
    if (!DecodePng(data, size, image, error))
        return false;
    cv::Mat converted;
    // OpenCV decodes colour in B, G, R order, so a three-channel picture lacks only alpha, which
    // the conversion sets to 255. A four-channel picture already has the wanted layout.
    switch (image.type()) {
    case CV_8UC1: cv::cvtColor(image, converted, cv::COLOR_GRAY2BGRA); break;
    case CV_8UC3: cv::cvtColor(image, converted, cv::COLOR_BGR2BGRA); break;
    case CV_8UC4: converted = image; break;
    default: return Fail(error, "a colour picture must be an 8-bit grey, RGB or RGBA PNG");
    }
    width = converted.cols;
    height = converted.rows;
    bgra.resize(size_t(width) * height * 4);
    for (int r = 0; r < height; ++r)
        std::memcpy(bgra.data() + size_t(r) * width * 4, converted.ptr<uint8_t>(r), size_t(width) * 4);
    return true;
}

bool PngFolderSource::Open(const std::string& folder, std::string& error)
{
    std::string indexPath;
    if (!vpath::ContainedPath(folder, kPngFolderIndex, indexPath))
        return Fail(error, "no folder given");
    std::vector<uint8_t> bytes;
    if (!ReadFile(indexPath, kMaxIndexBytes, bytes))
        return Fail(error, "cannot read " + indexPath);
    std::vector<PngFrameEntry> entries;
    if (!ParseFrameIndex(std::string(bytes.begin(), bytes.end()), entries, error)) {
        error = indexPath + ": " + error;
        return false;
    }
    // Members change only after the index was accepted, so a failed Open leaves an earlier folder
    // in use.
    m_folder = folder;
    m_entries = std::move(entries);
    return true;
}

bool PngFolderSource::ReadFrame(size_t index, PngFrame& frame, std::string& error) const
{
    if (index >= m_entries.size())
        return Fail(error, "no frame " + std::to_string(index));
    const PngFrameEntry& entry = m_entries[index];
    // Filled aside so that a failure in either picture leaves the caller's frame as it was. A
    // broken colour picture fails the whole frame; an entry without a colour name gives an empty
    // bgra and colour sizes of 0.
    PngFrame out;
    out.timeStamp = entry.timeStamp;
    out.hasPose = entry.hasPose;
    out.pose = entry.pose;
    std::string path;
    std::vector<uint8_t> bytes;
    if (!vpath::ContainedPath(m_folder, entry.depthName, path, vpath::NameKind::RelativePath) ||
        !ReadFile(path, kMaxPngBytes, bytes))
        return Fail(error, "cannot read the depth picture " + entry.depthName);
    if (!DecodeDepthPng(bytes.data(), bytes.size(), out.depth, out.depthWidth, out.depthHeight, error)) {
        error = entry.depthName + ": " + error;
        return false;
    }
    if (!entry.colorName.empty()) {
        if (!vpath::ContainedPath(m_folder, entry.colorName, path, vpath::NameKind::RelativePath) ||
            !ReadFile(path, kMaxPngBytes, bytes))
            return Fail(error, "cannot read the colour picture " + entry.colorName);
        if (!DecodeColorPng(bytes.data(), bytes.size(), out.bgra, out.colorWidth, out.colorHeight, error)) {
            error = entry.colorName + ": " + error;
            return false;
        }
    }
    frame = std::move(out);
    return true;
}

} // namespace simscene
