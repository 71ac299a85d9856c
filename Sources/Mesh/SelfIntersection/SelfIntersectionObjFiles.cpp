// The remover's minimal OBJ files: points and triangles only.
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "Sources/Mesh/SelfIntersection/TextFiles.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kMaxTokenLength = 511;
constexpr const char* kInvalidObj = "Loading Obj File Has Failed. Invalid Obj File %s";

// Compares characters directly, so no locale plays a part and bytes above 127 need no cast.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Walks over text it does not own, which must outlive it. The text needs no terminating zero,
// since reading stops at m_end.
class ObjCursor
{
public:
    ObjCursor(const char* begin, const char* end) : m_at(begin), m_end(end) {}

    void SkipSpace()
    {
        while (m_at != m_end && IsSpace(*m_at))
            ++m_at;
    }
    // The next white-space separated word, at most 511 characters (a longer
    // word continues as the next token). False at the end of the text.
    bool NextToken(const char*& token, size_t& length)
    {
        SkipSpace();
        if (m_at == m_end)
            return false;
        token = m_at;
        // A word of 600 characters comes back as two tokens, of 511 and 89.
        while (m_at != m_end && !IsSpace(*m_at) && static_cast<size_t>(m_at - token) < kMaxTokenLength)
            ++m_at;
        length = static_cast<size_t>(m_at - token);
        return true;
    }
    // "%f": white space, then a number; false (position kept after the white
    // space) when none is there.
    bool ReadFloat(float& value)
    {
        SkipSpace();
        // std::from_chars takes no leading plus sign, so it is stepped over here.
        const char* start = m_at != m_end && *m_at == '+' ? m_at + 1 : m_at;
        const std::from_chars_result result = std::from_chars(start, m_end, value);
        if (result.ec == std::errc::invalid_argument || start == m_end)
            return false;
        // std::from_chars leaves value untouched when the number does not fit, so 1e50 is read as
        // 0 and still consumed.
        if (result.ec == std::errc::result_out_of_range)
            value = 0.0f;
        m_at = result.ptr;
        return true;
    }
    // "%d" as a 64-bit value, so no count in the file can overflow it.
    bool ReadInt(int64_t& value)
    {
        SkipSpace();
        const char* start = m_at != m_end && *m_at == '+' ? m_at + 1 : m_at;
        const std::from_chars_result result = std::from_chars(start, m_end, value);
        // The capped value is larger than the number of points, so the index check in ParseObj
        // refuses it.
        if (result.ec == std::errc::result_out_of_range) {
            value = std::numeric_limits<int64_t>::max();
            m_at = result.ptr;
            return true;
        }
        if (result.ec != std::errc())
            return false;
        m_at = result.ptr;
        return true;
    }
    // Skips no white space, unlike the number readers: "1/ 2" fits the pattern "d/d", "1 /2" does
    // not.
    bool Literal(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    const char* Position() const { return m_at; }
    void Rewind(const char* at) { m_at = at; }

private:
    const char* m_at;
    const char* m_end;
};

// The face patterns, tried in this order at the first face: 'd' an integer,
// '/' the character itself, ' ' any white space.
struct FacePattern
{
    const char* items;
    int fields;
    // Positions of the point indices among the fields read: "7/1/3 8/2/3 9/4/3" gives nine fields,
    // and {0, 3, 6} picks 7, 8 and 9.
    int pick[3];
};
constexpr FacePattern kFacePatterns[] = {
    {"d/d/d d/d/d d/d/d ", 9, {0, 3, 6}},
    {"d//d d//d d//d ", 6, {0, 2, 4}},
    {"d/d d/d d/d ", 6, {0, 2, 4}},
    {"d d d ", 3, {0, 1, 2}},
};

// True when the pattern reads all of its fields.
bool ReadFace(ObjCursor& cursor, const FacePattern& pattern, int64_t (&indices)[3])
{
    // Nine is the largest field count in kFacePatterns; a longer pattern needs a larger array.
    int64_t fields[9] = {};
    int read = 0;
    for (const char* item = pattern.items; *item != '\0'; ++item) {
        if (*item == 'd') {
            if (!cursor.ReadInt(fields[read]))
                break;
            ++read;
        } else if (*item == ' ') {
            cursor.SkipSpace();
        } else if (!cursor.Literal(*item)) {
            break;
        }
    }
    // Success is judged by the number of fields alone. On failure indices stays as it was, but the
    // cursor remains where the reading stopped, so a caller that wants another try must rewind.
    if (read != pattern.fields)
        return false;
    for (int k = 0; k < 3; ++k)
        indices[k] = fields[pattern.pick[k]];
    return true;
}

// Writes 15 decimals whatever the locale: 0.1f becomes 0.100000001490116, and magnitudes below
// 5e-16 become zero. The largest float needs 39 digits before the point, so 128 characters are
// enough.
void AppendFixed(std::string& out, float value)
{
    char buffer[128];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 15);
    out.append(buffer, result.ptr);
}

} // namespace

// Clears first, so a file that cannot be read leaves an empty store and not the previous mesh.
bool SelfIntersectionRemover::LoadObj(const QString& path)
{
    Clear();
    std::vector<char> text;
    if (!selfx::ReadWholeFile(path, text)) {
        vmesh::LogMeshErrorWithArg("Can't load Obj File: %s", path.toStdString());
        return false;
    }
    return ParseObj(text, path.toStdString());
}

// Collects points and raw face indices first, and builds faces once all indices have been checked,
// so a face may come before its points. Words other than "v" and "f" are passed over one by one:
// "vn 0 0 1" is four ignored tokens. Line ends are plain white space here. Empty text succeeds
// with an empty store.
bool SelfIntersectionRemover::ParseObj(const std::vector<char>& text, const std::string& path)
{
    Clear();
    ObjCursor cursor(text.data(), text.data() + text.size());
    const FacePattern* chosen = nullptr;
    std::vector<int64_t> indices;
    const char* token = nullptr;
    size_t length = 0;
    bool valid = true;
    while (valid && cursor.NextToken(token, length)) {
        if (length == 1 && token[0] == 'v') {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            for (float& value : xyz)
                if (!cursor.ReadFloat(value))
                    break; // like scanf, the rest stay 0 and are read as tokens
            AddPoint(xyz[0], xyz[1], xyz[2]);
        } else if (length == 1 && token[0] == 'f') {
            int64_t face[3] = {};
            const char* start = cursor.Position();
            // The first face fixes the pattern for the whole file. After "f 1 2 3", a face "f 1/1
            // 2/2 3/3" stops at the slash with one field read, and the file is refused.
            if (chosen == nullptr) {
                for (const FacePattern& pattern : kFacePatterns) {
                    // A failed attempt has moved the cursor, so each pattern starts again right
                    // behind the "f".
                    cursor.Rewind(start);
                    if (ReadFace(cursor, pattern, face)) {
                        chosen = &pattern;
                        break;
                    }
                }
                valid = chosen != nullptr;
            } else {
                valid = ReadFace(cursor, *chosen, face);
            }
            indices.insert(indices.end(), face, face + 3);
        }
    }
    // Indices are checked once every point is known: 1 .. n only, relative
    // (negative) ones included in what is refused.
    for (int64_t index : indices)
        valid = valid && index >= 1 && index <= PointCount();
    // Points were added while reading, so a refusal has to clear them again.
    if (!valid) {
        vmesh::LogMeshErrorWithArg(kInvalidObj, path);
        Clear();
        return false;
    }
    m_faces.reserve(indices.size() / 3);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Face face;
        // File indices start at 1, stored ones at 0. The range check has to come before the
        // narrowing to 32 bits.
        for (int k = 0; k < 3; ++k)
            face.v[k] = static_cast<int32_t>(indices[i + static_cast<size_t>(k)] - 1);
        m_faces.push_back(face);
    }
    // The faces built above carry point indices only, while the flat intersection tests also read
    // their normals.
    for (int32_t i = 0; i < FaceCount(); ++i)
        ComputeFacePlane(i);
    return true;
}

// Writes every point, even one that only deleted faces use, so the stored indices plus 1 stay
// correct. Deleted faces are left out, so later faces get lower numbers when the file is loaded
// again.
bool SelfIntersectionRemover::SaveObj(const QString& path) const
{
    std::string text;
    // A size estimate to save reallocations; the string still grows if the text is longer.
    text.reserve(m_points.size() * 64 + m_faces.size() * 24);
    for (const Point& point : m_points) {
        text += "v ";
        AppendFixed(text, point.x);
        text += ' ';
        AppendFixed(text, point.y);
        text += ' ';
        AppendFixed(text, point.z);
        text += '\n';
    }
    for (const Face& face : m_faces)
        if (face.deleted == 0)
            text += "f " + std::to_string(face.v[0] + 1) + ' ' + std::to_string(face.v[1] + 1) + ' '
                    + std::to_string(face.v[2] + 1) + '\n';
    if (!selfx::WriteTextFile(path, text)) {
        vmesh::LogMeshErrorWithArg("Can't create Obj File: %s", path.toStdString());
        return false;
    }
    return true;
}
