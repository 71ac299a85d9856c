// The one-pass form of the OBJ loader's line reading: the whole file in one
// read, lines and words as views into it, nothing allocated per line. It
// keeps every rule of the line-by-line form (ObjLoader.cpp), which stays for
// the files where Qt's text mode would change a line and as its reference.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <unistd.h>

namespace {

// White space as isspace in the C locale, looked up in one table: words
// are split on every byte of the file.
struct WhiteTable
{
    bool white[256] = {};
    constexpr WhiteTable()
    {
        for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            white[c] = true;
    }
};
constexpr WhiteTable kWhite;

bool IsWhite(char c)
{
    return kWhite.white[static_cast<unsigned char>(c)];
}

// What the line-by-line form trims from both ends of a line.
bool IsTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimLine(std::string_view line)
{
    size_t first = 0;
    while (first < line.size() && IsTrimmed(line[first]))
        ++first;
    size_t last = line.size();
    while (last > first && IsTrimmed(line[last - 1]))
        --last;
    return line.substr(first, last - first);
}

bool IsKeyword(std::string_view line, std::string_view keyword)
{
    return line.size() >= keyword.size() && line.compare(0, keyword.size(), keyword) == 0 &&
           (line.size() == keyword.size() || line[keyword.size()] == ' ');
}

bool ParseWholeFloat(std::string_view word, float& value)
{
    const char* cursor = word.data();
    const char* end = word.data() + word.size();
    return !word.empty() && vmesh::ParseFloat(cursor, end, value) && cursor == end;
}

int32_t ParseIndex(std::string_view text)
{
    const char* cursor = text.data();
    int32_t value = 0;
    if (!vmesh::ParseInteger(cursor, text.data() + text.size(), value))
        return 0;
    return value;
}

const std::string_view kFreeFormKeywords[] = {"bmat", "con", "cstype", "ctech", "curv", "curv2", "deg", "end",
                                              "hole", "parm", "scrv", "sp",  "step",   "stech", "surf", "trim"};
const std::string_view kRenderKeywords[] = {"bevel", "c_interp", "d_interp", "lod", "shadow_obj", "trace_obj"};

} // namespace

bool ObjLoader::ReadWholeFile(QIODevice& device, std::unique_ptr<char[]>& bytes, size_t& size) const
{
    const qint64 fileSize = device.size();
    if (device.isSequential() || fileSize < 0 || device.pos() != 0)
        return false;
    size = static_cast<size_t>(fileSize);
    // Left uninitialised: every byte is read over.
    bytes.reset(new (std::nothrow) char[size + 1]);
    if (!bytes)
        return false;
    char* const begin = bytes.get();
    auto* file = qobject_cast<QFileDevice*>(&device);
    const int handle = file != nullptr ? file->handle() : -1;

    // Pieces are read and checked on all cores. Qt's text mode drops a
    // carriage return or keeps it depending on where its read buffer ends,
    // unless the return ends a line; a NUL byte is left to the same path.
    // Such files take the line-by-line form.
    constexpr size_t kPiece = size_t(8) << 20;
    const size_t pieces = (size + kPiece - 1) / kPiece;
    std::vector<char> piecePlain(pieces, 0);
    const auto readPiece = [&](size_t k) {
        char* const from = begin + k * kPiece;
        const size_t length = std::min(kPiece, size - k * kPiece);
        size_t done = 0;
        while (done < length) {
            const ssize_t read = ::pread(handle, from + done, length - done, static_cast<off_t>(k * kPiece + done));
            if (read <= 0)
                return;
            done += static_cast<size_t>(read);
        }
        if (std::memchr(from, '\0', length) != nullptr)
            return;
        const char* const end = begin + size;
        for (const char* at = from; at < from + length; ++at) {
            at = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(from + length - at)));
            if (at == nullptr)
                break;
            // The byte after a piece's last return is read by the next piece:
            // its file offset is read here directly.
            char next = 0;
            if (at + 1 < from + length)
                next = at[1];
            else if (at + 1 < end && ::pread(handle, &next, 1, static_cast<off_t>(at + 1 - begin)) != 1)
                return;
            if (next != '\n')
                return;
        }
        piecePlain[k] = 1;
    };
    bool plain = handle >= 0;
    if (plain) {
        vmesh::RunTasks(pieces, vmesh::WorkerCount(chunkOptions.threads, pieces),
                        [&](unsigned, size_t k) { readPiece(k); });
        plain = std::all_of(piecePlain.begin(), piecePlain.end(), [](char ok) { return ok != 0; });
    }
    if (!plain) {
        bytes.reset();
        device.seek(0);
    }
    return plain;
}

void ObjLoader::ParseText(const char* data, size_t size)
{
    const char* const end = data + size;
    // Progress after every 1025th line, as the line-by-line form counts.
    uint16_t lineCounter = 0;
    for (const char* at = data; at < end;) {
        const char* lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        const char* lineEnd = lineFeed == nullptr ? end : lineFeed + 1;
        ParseLineText(std::string_view(at, static_cast<size_t>(lineEnd - at)));
        at = lineEnd;
        if ((lineCounter & 0x400) && !chunkPart) {
            LogHub::Progress(static_cast<float>(at - data) / static_cast<float>(size), "Import");
            lineCounter = 0;
        }
        ++lineCounter;
    }
}

void ObjLoader::ParseLineText(std::string_view rawLine)
{
    const std::string_view line = TrimLine(rawLine);
    if (line.empty() || line[0] == '\0')
        return;

    if (continuationPending) {
        continuationPending = false;
        if (!lastWasNotFace) {
            SplitLineWords(line);
            ParseFaceText(true);
        }
    } else {
        lastWasNotFace = true;
        if (line[0] == '#')
            return;
        ParseStatementText(line);
    }
    if (line.back() == '\\')
        continuationPending = true;
}

void ObjLoader::SplitLineWords(std::string_view line)
{
    lineWords.clear();
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end) {
        while (at < end && IsWhite(*at))
            ++at;
        const char* const start = at;
        while (at < end && !IsWhite(*at))
            ++at;
        if (at > start)
            lineWords.emplace_back(start, static_cast<size_t>(at - start));
    }
}

void ObjLoader::ParseStatementText(std::string_view line)
{
    const char first = line[0];
    const char second = line.size() > 1 ? line[1] : '\0';
    if (first == 'v') {
        if (line.size() == 1) {
            result.shortVertices = true;
        } else if (second == ' ') {
            SplitLineWords(line);
            ParsePositionText();
        } else if (second == 'n') {
            SplitLineWords(line);
            ParseNormalText();
        } else if (second == 't') {
            SplitLineWords(line);
            ParseTexCoordText();
        } else if (IsKeyword(line, "vp")) {
            result.freeFormIgnored = true;
        } else {
            result.unknownGeometryData = true;
        }
        return;
    }
    if (IsKeyword(line, "f")) {
        if (!ParsePlainFaceText(line)) {
            SplitLineWords(line);
            ParseFaceText(false);
        }
        lastWasNotFace = false;
        return;
    }
    if (IsKeyword(line, "g"))
        result.groupsIgnored = true;
    else if (IsKeyword(line, "o"))
        result.objectsIgnored = true;
    else if (IsKeyword(line, "s"))
        result.smoothGroupsIgnored = true;
    else if (IsKeyword(line, "p"))
        result.pointsIgnored = true;
    else if (IsKeyword(line, "l"))
        result.linesIgnored = true;
    else if (IsKeyword(line, "usemtl") || IsKeyword(line, "mtllib")) {
        const bool useMtl = line[1] == 's';
        if (chunkPart)
            deferred.push_back({fileFaces.size(), useMtl, std::string(line)});
        else if (useMtl)
            ParseUseMtl(std::string(line));
        else
            ParseMtlLib(std::string(line));
    }
    else if (IsKeyword(line, "usemap") || IsKeyword(line, "maplib"))
        result.mappingIgnored = true;
    else {
        for (std::string_view keyword : kFreeFormKeywords) {
            if (IsKeyword(line, keyword)) {
                result.freeFormIgnored = true;
                return;
            }
        }
        for (std::string_view keyword : kRenderKeywords) {
            if (IsKeyword(line, keyword)) {
                result.renderAttributesIgnored = true;
                return;
            }
        }
        result.unknownGeometryData = true;
    }
}

bool ObjLoader::ReadLineCoordinates(float* out, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!ParseWholeFloat(lineWords[static_cast<size_t>(i) + 1], out[i]))
            return false;
    }
    return true;
}

void ObjLoader::ParsePositionText()
{
    if (lineWords.size() < 4) {
        result.shortVertices = true;
        return;
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadLineCoordinates(xyz, 3)) {
        badPositions.push_back(static_cast<int64_t>(positionCount));
        result.shortVertices = true;
    }
    mesh->AddPosition({xyz[0], xyz[1], xyz[2]});
    ++positionCount;
}

void ObjLoader::ParseNormalText()
{
    if (lineWords.size() < 4) {
        result.shortNormals = true;
        return;
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadLineCoordinates(xyz, 3)) {
        badNormals.push_back(static_cast<int64_t>(normalCount));
        result.shortNormals = true;
    }
    mesh->AddNormal({xyz[0], xyz[1], xyz[2]});
    ++normalCount;
}

void ObjLoader::ParseTexCoordText()
{
    if (lineWords.size() < 3) {
        result.shortTexCoords = true;
        return;
    }
    float uv[2] = {0.0f, 0.0f};
    if (!ReadLineCoordinates(uv, 2)) {
        badTexCoords.push_back(static_cast<int64_t>(texCoordCount));
        result.shortTexCoords = true;
    }
    for (float& value : uv) {
        if (value < 0.0f || value > 1.0f) {
            value -= std::floor(value);
            result.tilingTextures = true;
        }
    }
    mesh->AddTexCoord(uv[0], uv[1]);
    ++texCoordCount;
}

void ObjLoader::ParseFaceText(bool continuation)
{
    size_t first = 0;
    if (faceStart == -1) {
        if (continuation || lineWords.empty() || lineWords[0] != "f")
            return;
        faceStart = static_cast<int32_t>(fileVertices.size());
        first = 1;
    }
    for (size_t i = first; i < lineWords.size(); ++i) {
        if (lineWords[i] == "\\")
            return; // the face goes on in the next line
        if (!ParseFaceVertexText(lineWords[i])) {
            faceStart = -1;
            return;
        }
    }
    Triangulate();
    faceStart = -1;
}

bool ObjLoader::ParsePlainFaceText(std::string_view line)
{
    if (faceStart != -1)
        return false;
    const char* at = line.data() + 1;
    const char* const end = line.data() + line.size();
    const size_t start = fileVertices.size();
    // Up to nine digits, not 0; anything else is left to the general form.
    const auto readIndex = [&at, end](int32_t& index) {
        const char* const first = at;
        uint32_t value = 0;
        while (at < end && static_cast<unsigned char>(*at - '0') < 10 && at - first < 9) {
            value = value * 10 + static_cast<uint32_t>(*at - '0');
            ++at;
        }
        index = static_cast<int32_t>(value);
        return at > first && value != 0 && (at == end || static_cast<unsigned char>(*at - '0') >= 10);
    };
    for (;;) {
        while (at < end && IsWhite(*at))
            ++at;
        if (at == end)
            break;
        FileVertex vertex;
        bool plain = readIndex(vertex.position);
        if (plain && at < end && *at == '/') {
            ++at;
            if (at < end && *at != '/')
                plain = readIndex(vertex.texCoord);
            if (plain && at < end && *at == '/') {
                ++at;
                plain = readIndex(vertex.normal);
            }
        }
        if (!plain || (at < end && !IsWhite(*at))) {
            fileVertices.resize(start);
            return false;
        }
        fileVertices.push_back(vertex);
    }
    faceStart = static_cast<int32_t>(start);
    Triangulate();
    faceStart = -1;
    return true;
}

bool ObjLoader::ResolveFaceIndex(std::string_view text, size_t count, int32_t& index, bool& relative)
{
    index = text.empty() ? 0 : ParseIndex(text);
    relative = index < 0;
    if (index < 0) {
        const int64_t back = -static_cast<int64_t>(index);
        // A chunk cannot tell yet; the join checks it against the whole count.
        if (back > static_cast<int64_t>(count) && !chunkPart) {
            result.invalidIndices = true;
            return false;
        }
        index = static_cast<int32_t>(static_cast<int64_t>(count) + 1 - back);
    }
    return true;
}

bool ObjLoader::ParseFaceVertexText(std::string_view word)
{
    // Up to three parts between slashes; a fourth refuses the vertex.
    std::string_view parts[3];
    size_t partCount = 0;
    size_t start = 0;
    for (size_t slash = word.find('/'); slash != std::string_view::npos; slash = word.find('/', start)) {
        if (partCount == 3)
            return false;
        parts[partCount++] = word.substr(start, slash - start);
        start = slash + 1;
    }
    if (start < word.size()) {
        if (partCount == 3)
            return false;
        parts[partCount++] = word.substr(start);
    }
    if (partCount == 0)
        return false;
    if (partCount == 1 && parts[0].empty()) {
        result.invalidIndices = true;
        return false;
    }

    FileVertex vertex;
    bool relative[3] = {false, false, false};
    if (!ResolveFaceIndex(parts[0], positionCount, vertex.position, relative[0]))
        return false;
    if (partCount >= 2 && !ResolveFaceIndex(parts[1], texCoordCount, vertex.texCoord, relative[1]))
        return false;
    if (partCount == 3 && !ResolveFaceIndex(parts[2], normalCount, vertex.normal, relative[2]))
        return false;
    if (vertex.position == 0 && !relative[0]) {
        result.invalidIndices = true;
        return false;
    }
    if (chunkPart) {
        int32_t FileVertex::*const components[3] = {&FileVertex::position, &FileVertex::texCoord,
                                                    &FileVertex::normal};
        for (int i = 0; i < 3; ++i) {
            if (relative[i])
                relativeIndices.push_back({fileVertices.size(), components[i]});
        }
    }
    fileVertices.push_back(vertex);
    return true;
}
