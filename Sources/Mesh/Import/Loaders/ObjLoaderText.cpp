// The one-pass form of the OBJ loader's line reading: lines and words as
// views into the file's bytes, nothing allocated per line. It
// keeps every rule of the line-by-line form (ObjLoader.cpp), which stays for
// the files where Qt's text mode would change a line and as its reference.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/NumberText.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // The cast comes first because char may be signed: a byte such as 0xC3 would otherwise become
    // a negative index in front of the table.
    return kWhite.white[static_cast<unsigned char>(c)];
}

// What the line-by-line form trims from both ends of a line.
bool IsTrimmed(char c)
{
    // Narrower than IsWhite: \v and \f separate words but are not trimmed, so a trimmed line can
    // still begin or end with one of them.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the same bytes. On a line of nothing but blanks, first runs to the
// end, the second loop stops at once, and an empty view comes back.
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

// The keyword has to be the whole line or be followed by a space, so "curv" does not match "curv2
// 0 1". A tab after it does not count as a match.
bool IsKeyword(std::string_view line, std::string_view keyword)
{
    return line.size() >= keyword.size() && line.compare(0, keyword.size(), keyword) == 0 &&
           (line.size() == keyword.size() || line[keyword.size()] == ' ');
}

// The number must use up the whole word: "1.5x" leaves the cursor short of the end and is refused.
bool ParseWholeFloat(std::string_view word, float& value)
{
    const char* cursor = word.data();
    const char* end = word.data() + word.size();
    return !word.empty() && vmesh::ParseFloat(cursor, end, value) && cursor == end;
}

// Failure is folded into 0, which is free to mean "no index" because OBJ numbers its elements from
// 1.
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

void ObjLoader::ParseText(const char* data, size_t size)
{
    uint16_t lineCounter = 0;
    ParseTextLines(data, size, 0, size, lineCounter);
}

// offset is where data begins within the whole file and serves only the progress figure.
// lineCounter belongs to the caller, so the count runs on when a file is handed over in several
// blocks.
void ObjLoader::ParseTextLines(const char* data, size_t length, size_t offset, size_t fileSize,
                               uint16_t& lineCounter)
{
    const char* const end = data + length;
    // Progress after every 1025th line, as the line-by-line form counts.
    for (const char* at = data; at < end;) {
        const char* lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        // The line feed stays in the view and is trimmed later. A last line without one ends at
        // the end of the data.
        const char* lineEnd = lineFeed == nullptr ? end : lineFeed + 1;
        ParseLineText(std::string_view(at, static_cast<size_t>(lineEnd - at)));
        at = lineEnd;
        if ((lineCounter & 0x400) && !chunkPart) {
            LogHub::Progress(static_cast<float>(offset + static_cast<size_t>(at - data)) / static_cast<float>(fileSize),
                             "Import");
            lineCounter = 0;
        }
        ++lineCounter;
    }
}

void ObjLoader::ParseLineText(std::string_view rawLine)
{
    const std::string_view line = TrimLine(rawLine);
    // Returning here leaves continuationPending as it was, so a blank line between a backslash and
    // the rest of the statement is skipped.
    if (line.empty() || line[0] == '\0')
        return;

    if (continuationPending) {
        // Cleared before the line is read, as the test at the end sets it again when this line too
        // ends in a backslash.
        continuationPending = false;
        // Only faces are put together over several lines. The continuation of any other statement
        // is swallowed here, so that its numbers are not taken for a new statement.
        if (!lastWasNotFace) {
            SplitLineWords(line);
            ParseFaceText(true);
        }
    } else {
        // Assumed until ParseStatementText meets an "f" line and clears it. The comment return
        // below also skips the backslash test, so a comment never continues.
        lastWasNotFace = true;
        if (line[0] == '#')
            return;
        ParseStatementText(line);
    }
    if (line.back() == '\\')
        continuationPending = true;
}

// Fills lineWords with views into the line, the keyword being word 0. They hold only as long as
// the file's bytes do, and the next call replaces them.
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
        // Without this test, a line ending in \v or \f, which trimming leaves in place, would
        // yield an empty last word.
        if (at > start)
            lineWords.emplace_back(start, static_cast<size_t>(at - start));
    }
}

void ObjLoader::ParseStatementText(std::string_view line)
{
    const char first = line[0];
    const char second = line.size() > 1 ? line[1] : '\0';
    // Normals and texture coordinates are recognised by the second letter alone, while a position
    // needs a space after the "v". What is left is either "vp" or unknown.
    if (first == 'v') {
        if (line.size() == 1) {
            result.shortVertices = true;
        } else if (second == ' ') {
            ParsePositionText(line);
        } else if (second == 'n') {
            ParseNormalText(line);
        } else if (second == 't') {
            ParseTexCoordText(line);
        } else if (IsKeyword(line, "vp")) {
            result.freeFormIgnored = true;
        } else {
            result.unknownGeometryData = true;
        }
        return;
    }
    if (IsKeyword(line, "f")) {
        // The quick form either takes the whole line or leaves the mesh untouched, so the general
        // form can start over from the same line.
        if (!ParsePlainFaceText(line)) {
            SplitLineWords(line);
            ParseFaceText(false);
        }
        // Set for refused faces as well: their continuation lines still go to ParseFaceText, which
        // ignores them because no face is open.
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
        // The second letter is enough to tell the two apart: 's' in "usemtl", 't' in "mtllib".
        const bool useMtl = line[1] == 's';
        // In a chunk the statement is put aside with the face count at this point, which keeps its
        // place among the faces. The line is copied into a string of its own.
        if (chunkPart)
            deferred.push_back({FileFaceCount(), useMtl, std::string(line)});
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

// Expects at least count + 1 words, which ReadCoordinatesText checks first. On a refused word, the
// coordinates before it keep their values and those after it keep the zeros they were filled with.
bool ObjLoader::ReadLineCoordinates(float* out, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!ParseWholeFloat(lineWords[static_cast<size_t>(i) + 1], out[i]))
            return false;
    }
    return true;
}

// Reads straight from the line without splitting it. Words after the last wanted number are not
// looked at, so "v 1 2 3 0.5" gives 1, 2, 3. On failure, out may be partly written.
bool ObjLoader::ReadPlainCoordinates(std::string_view line, float* out, int count)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end && !IsWhite(*at))
        ++at;
    // Each number is a whole word: the blanks ParseFloat skips are the white
    // space between words (a line holds no line feed).
    for (int i = 0; i < count; ++i) {
        if (!vmesh::ParseFloat(at, end, out[i]) || (at < end && !IsWhite(*at)))
            return false;
    }
    return true;
}

// Three outcomes: true when all numbers were read; false with complete still true when a word is
// no number; false with complete cleared when there are too few words. "v 1 2" has three words
// where four are needed, so it is incomplete.
bool ObjLoader::ReadCoordinatesText(std::string_view line, float* out, int count, bool& complete)
{
    complete = true;
    if (ReadPlainCoordinates(line, out, count))
        return true;
    // Wipes what the quick attempt may have left behind before the words are read one by one.
    std::fill(out, out + count, 0.0f);
    SplitLineWords(line);
    if (lineWords.size() < static_cast<size_t>(count) + 1) {
        complete = false;
        return false;
    }
    return ReadLineCoordinates(out, count);
}

void ObjLoader::ParsePositionText(std::string_view line)
{
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    bool complete = true;
    const bool read = ReadCoordinatesText(line, xyz, 3, complete);
    // An incomplete line adds no position and takes no number, so the next "v" line gets the
    // number this one would have had.
    if (!complete) {
        result.shortVertices = true;
        return;
    }
    if (!read) {
        // A position with an unreadable number is still added, since later faces refer to
        // positions by number and would all shift without it. The number noted is zero-based: the
        // first position of the count is 0.
        badPositions.push_back(static_cast<int64_t>(positionCount));
        result.shortVertices = true;
    }
    mesh->AddPosition({xyz[0], xyz[1], xyz[2]});
    ++positionCount;
}

void ObjLoader::ParseNormalText(std::string_view line)
{
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    bool complete = true;
    const bool read = ReadCoordinatesText(line, xyz, 3, complete);
    if (!complete) {
        result.shortNormals = true;
        return;
    }
    if (!read) {
        badNormals.push_back(static_cast<int64_t>(normalCount));
        result.shortNormals = true;
    }
    mesh->AddNormal({xyz[0], xyz[1], xyz[2]});
    ++normalCount;
}

void ObjLoader::ParseTexCoordText(std::string_view line)
{
    float uv[2] = {0.0f, 0.0f};
    bool complete = true;
    const bool read = ReadCoordinatesText(line, uv, 2, complete);
    if (!complete) {
        result.shortTexCoords = true;
        return;
    }
    if (!read) {
        badTexCoords.push_back(static_cast<int64_t>(texCoordCount));
        result.shortTexCoords = true;
    }
    for (float& value : uv) {
        // Only values outside 0 to 1 are wrapped: 1.25 becomes 0.25 and -0.25 becomes 0.75, while
        // exactly 1 stays 1 instead of falling to 0.
        if (value < 0.0f || value > 1.0f) {
            value -= std::floor(value);
            result.tilingTextures = true;
        }
    }
    mesh->AddTexCoord(uv[0], uv[1]);
    ++texCoordCount;
}

// Works on lineWords. faceStart holds the vertex count before the face's first corner and is -1
// while no face is open; it stays set between calls when a face spans lines. On a continuation
// line word 0 is already a corner.
void ObjLoader::ParseFaceText(bool continuation)
{
    size_t first = 0;
    if (faceStart == -1) {
        // A continuation arriving with no open face belongs to one that was refused, so its words
        // are dropped.
        if (continuation || lineWords.empty() || lineWords[0] != "f")
            return;
        faceStart = static_cast<int32_t>(FileVertexCount());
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

// Handles a face on one line whose indices are all plain positive numbers. Corners are gathered in
// lineCorners first and reach the mesh only once the whole line has passed, so returning false
// leaves nothing to undo.
bool ObjLoader::ParsePlainFaceText(std::string_view line)
{
    if (faceStart != -1)
        return false;
    const char* at = line.data() + 1;
    const char* const end = line.data() + line.size();
    lineCorners.clear();
    // Up to nine digits, not 0; anything else is left to the general form.
    const auto readIndex = [&at, end](int32_t& index) {
        const char* const first = at;
        // Nine digits give at most 999999999, which fits int32_t. With a tenth digit the loop
        // stops at the limit, and the last test finds a digit still waiting and refuses the
        // number.
        const char* const limit = end - at > 9 ? at + 9 : end;
        uint32_t value = 0;
        while (at < limit && static_cast<unsigned char>(*at - '0') < 10) {
            value = value * 10 + static_cast<uint32_t>(*at - '0');
            ++at;
        }
        index = static_cast<int32_t>(value);
        // A minus sign gives no digits at all, so relative indices go to the general form as well.
        return at > first && value != 0 && (at == end || static_cast<unsigned char>(*at - '0') >= 10);
    };
    for (;;) {
        while (at < end && IsWhite(*at))
            ++at;
        if (at == end)
            break;
        FileVertex vertex = kNoFileVertex;
        bool plain = readIndex(vertex.position);
        if (plain && at < end && *at == '/') {
            ++at;
            // In "7//3" the second slash follows at once, so the texture coordinate stays unset.
            // "7/" passes as a bare position, just as ParseFaceVertexText takes it.
            if (at < end && *at != '/')
                plain = readIndex(vertex.texCoord);
            if (plain && at < end && *at == '/') {
                ++at;
                plain = readIndex(vertex.normal);
            }
        }
        if (!plain || (at < end && !IsWhite(*at)))
            return false;
        lineCorners.push_back(vertex);
    }
    // Has to be taken before the records are added, so that it marks the first corner.
    faceStart = static_cast<int32_t>(FileVertexCount());
    for (const FileVertex& corner : lineCorners)
        mesh->AddVertexRecord(corner.position, corner.normal, corner.texCoord, corner.extra);
    Triangulate();
    faceStart = -1;
    return true;
}

// Turns a negative index, which counts back from the newest element, into a one-based number: with
// count 8, -1 gives 8, -8 gives 1 and -9 is refused. An empty part gives 0 and succeeds; positive
// numbers are not compared with count here.
bool ObjLoader::ResolveFaceIndex(std::string_view text, size_t count, int32_t& index, bool& relative)
{
    index = text.empty() ? 0 : ParseIndex(text);
    relative = index < 0;
    if (index < 0) {
        // Widened before the sign is turned, because the smallest int32_t has no positive
        // counterpart.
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
    // Every slash closes a part, so "1//3" gives "1", an empty part and "3". A trailing slash adds
    // no part: "1/2/3/" still has three.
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

    FileVertex vertex = kNoFileVertex;
    bool relative[3] = {false, false, false};
    if (!ResolveFaceIndex(parts[0], positionCount, vertex.position, relative[0]))
        return false;
    if (partCount >= 2 && !ResolveFaceIndex(parts[1], texCoordCount, vertex.texCoord, relative[1]))
        return false;
    if (partCount == 3 && !ResolveFaceIndex(parts[2], normalCount, vertex.normal, relative[2]))
        return false;
    // 0 stands for a missing, zero or unreadable position. A relative one is exempt, since in a
    // chunk it can come out as 0 or less: -4 after three positions gives 3 + 1 - 4 = 0.
    if (vertex.position == 0 && !relative[0]) {
        result.invalidIndices = true;
        return false;
    }
    if (chunkPart) {
        int32_t FileVertex::*const components[3] = {&FileVertex::position, &FileVertex::texCoord,
                                                    &FileVertex::normal};
        for (int i = 0; i < 3; ++i) {
            // Relative indices were resolved against the chunk's own counts, so each is noted with
            // its record and component. This comes before AddVertexRecord, while FileVertexCount()
            // does not yet include the record. The components stand in the order of parts.
            if (relative[i])
                relativeIndices.push_back({FileVertexCount(), components[i]});
        }
    }
    // The file writes position, texture coordinate, normal; the record takes the normal second.
    mesh->AddVertexRecord(vertex.position, vertex.normal, vertex.texCoord, vertex.extra);
    return true;
}
