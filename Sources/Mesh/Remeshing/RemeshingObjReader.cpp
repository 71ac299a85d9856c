// OBJ reading for the remeshing input: vertices and triangles only.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"

#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

namespace fuhrmann_remeshing_property {

namespace {

bool IsSpace(char c)
{
    // isspace is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A cursor over the file's bytes with the scanf conversions the reader uses,
// parsed without the C locale so that "1.5" means the same everywhere.
class ObjCursor {
public:
    explicit ObjCursor(const std::string& text) : m_text(text) {}

    std::size_t Position() const { return m_pos; }
    void Rewind(std::size_t pos) { m_pos = pos; }

    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    // The next whitespace-separated token, whole; false at the end.
    bool NextToken(std::string& token)
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            return false;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        token.assign(m_text, start, m_pos - start);
        return true;
    }

    // Skips no whitespace, so a slash must follow its number directly; the cursor moves only on a
    // match.
    bool Literal(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // "%f": leading whitespace, then the longest number prefix.
    bool Float(float& value)
    {
        SkipSpace();
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        const char* start = begin;
        // from_chars takes a minus sign but no plus, so the plus is stepped over here. The next
        // test then refuses "+-5", which would otherwise read as -5.
        if (start < end && *start == '+')
            ++start;
        if (start < end && *start == '-' && begin != start)
            return false;
        float parsed = 0.0f;
        const auto result = std::from_chars(start, end, parsed);
        if (result.ec == std::errc::invalid_argument)
            return false;
        if (result.ec == std::errc::result_out_of_range) {
            // Beyond float range: keep the sign, like strtof's overflow.
            const bool negative = *start == '-';
            parsed = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        }
        value = parsed;
        // Stops right after the number, so what follows it is left for the next read.
        m_pos = static_cast<std::size_t>(result.ptr - m_text.data());
        return true;
    }

    // "%d": leading whitespace, an optional sign and digits. A value beyond
    // the int range saturates, which the index check then refuses.
    bool Int(long long& value)
    {
        SkipSpace();
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        const char* start = begin;
        if (start < end && *start == '+')
            ++start;
        if (start < end && *start == '-' && begin != start)
            return false;
        long long parsed = 0;
        const auto result = std::from_chars(start, end, parsed);
        if (result.ec == std::errc::invalid_argument)
            return false;
        // Saturation starts only beyond long long. A value such as 5000000000 is kept whole, and
        // LoadObj compares it with the vertex count before narrowing to int.
        if (result.ec == std::errc::result_out_of_range)
            parsed = *start == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        value = parsed;
        m_pos = static_cast<std::size_t>(result.ptr - m_text.data());
        return true;
    }

private:
    // Held by reference, so the text must outlive the cursor and stay unchanged while it is read.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

struct RawFace {
    long long index[3];
};

// One corner in the form: position, then (if any) the separator and the
// other numbers. Only the position is kept.
enum class CornerForm { Full, PositionNormal, PositionTexture, Position };

// May fail with part of the corner already consumed, and does not go back itself; ReadFace rewinds
// before the next form.
bool ReadCorner(ObjCursor& cursor, CornerForm form, long long& position)
{
    long long ignored = 0;
    if (!cursor.Int(position))
        return false;
    switch (form) {
    case CornerForm::Full:
        return cursor.Literal('/') && cursor.Int(ignored) && cursor.Literal('/') && cursor.Int(ignored);
    case CornerForm::PositionNormal:
        return cursor.Literal('/') && cursor.Literal('/') && cursor.Int(ignored);
    case CornerForm::PositionTexture:
        return cursor.Literal('/') && cursor.Int(ignored);
    case CornerForm::Position:
        return true;
    }
    return false;
}

// All three corners must have the same form, so each form is tried on the whole face from its
// start. For "1/2 3/4 5/6", Full fails at the missing second slash, PositionNormal fails because 2
// stands where a slash should, and PositionTexture matches.
bool ReadFace(ObjCursor& cursor, RawFace& face)
{
    const std::size_t start = cursor.Position();
    for (CornerForm form :
         {CornerForm::Full, CornerForm::PositionNormal, CornerForm::PositionTexture, CornerForm::Position}) {
        cursor.Rewind(start);
        bool matched = true;
        for (int k = 0; k < 3 && matched; ++k)
            matched = ReadCorner(cursor, form, face.index[k]);
        if (matched) {
            cursor.SkipSpace();
            return true;
        }
    }
    cursor.Rewind(start);
    return false;
}

// A coordinate that does not parse ends the read and leaves itself and the later ones at 0. The
// caller stores the vertex all the same, so the numbering of later vertices does not shift.
void ReadVertex(ObjCursor& cursor, remeshing_input_mesh_property::Vertex& vertex)
{
    float* coordinates[3] = {&vertex.x, &vertex.y, &vertex.z};
    for (float* c : coordinates)
        if (!cursor.Float(*c))
            return;
    cursor.SkipSpace();
}

bool ReadWholeFile(const QString& path, std::string& text)
{
    std::FILE* file = FixedDataPaths::OpenFile(path, QStringLiteral("rb"));
    if (!file)
        return false;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error, so only ferror tells a full
    // read from a broken one.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

QByteArray PathArgument(const QString& path)
{
    return path.toUtf8();
}

} // namespace

// Reads in two stages: faces are first kept with their raw indices and checked only once every
// vertex is known, because a face may come before its vertices in the file.
bool RemeshingInputMesh::LoadObj(const QString& path)
{
    ClearTopology();
    Vertices.clear();
    Faces.clear();

    std::string text;
    if (!ReadWholeFile(path, text)) {
        // The temporary QByteArray lives until the call has returned, so the pointer from
        // constData stays valid throughout it.
        LogErrorWithArg(QStringLiteral("Can't load Obj File: %s"), PathArgument(path).constData());
        return false;
    }

    std::vector<RawFace> rawFaces;
    ObjCursor cursor(text);
    std::string token;
    bool valid = true;
    // Any token other than v and f is passed over singly, so "vn 0 0 1" goes by as four unknown
    // tokens.
    while (valid && cursor.NextToken(token)) {
        if (token == "v") {
            remeshing_input_mesh_property::Vertex vertex;
            ReadVertex(cursor, vertex);
            Vertices.push_back(vertex);
        } else if (token == "f") {
            RawFace face{};
            valid = ReadFace(cursor, face);
            if (valid)
                rawFaces.push_back(face);
        }
    }

    // Indices are 1-based; relative (negative) and out-of-range ones are
    // refused with the file, so no face ever names a missing vertex.
    const long long vertexCount = static_cast<long long>(Vertices.size());
    Faces.reserve(valid ? rawFaces.size() : 0);
    for (std::size_t i = 0; valid && i < rawFaces.size(); ++i) {
        int corners[3];
        for (int k = 0; k < 3; ++k) {
            const long long index = rawFaces[i].index[k];
            // With 8 vertices, 1 to 8 pass and become 0 to 7. The test is made in long long, so
            // the later cast to int cannot turn a huge index into a valid one.
            if (index < 1 || index > vertexCount) {
                valid = false;
                break;
            }
            corners[k] = static_cast<int>(index - 1);
        }
        if (valid)
            Faces.push_back(remeshing_input_mesh_property::MakeFace(corners[0], corners[1], corners[2]));
    }
    if (!valid) {
        LogErrorWithArg(QStringLiteral("Loading Obj File Has Failed. Invalid Obj File %s"), PathArgument(path).constData());
        ClearTopology();
        Vertices.clear();
        Faces.clear();
        // clear keeps the capacity, so this asks for the memory of the refused mesh to be given
        // back.
        Vertices.shrink_to_fit();
        Faces.shrink_to_fit();
        return false;
    }
    return true;
}

} // namespace fuhrmann_remeshing_property
