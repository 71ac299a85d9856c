// Text input and the OBJ dumps of DelaunayTriangulator. Numbers are read and
// written without the C locale (a program locale with a decimal comma must
// not change the files), lines end with LF.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace triangulator {

namespace {

// Deleter for FilePtr, so a file is closed on each early return without a matching fclose in the
// caller.
struct FileCloser
{
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Takes the plain char, so bytes above 127 simply compare unequal; the standard isspace needs an
// unsigned char value and consults the locale.
inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A cursor over the whole file with the two reads the OBJ scan needs.
class TextCursor
{
public:
    // Keeps a reference, not a copy: the string must outlive the cursor and stay unchanged while
    // it is read.
    explicit TextCursor(const std::string& text) : m_text(text) {}

    // The next whitespace-separated word; false at the end. The word is only
    // looked at in place, so any length is safe.
    bool NextToken(size_t& begin, size_t& length)
    {
        // Line ends count as ordinary space, so the scan has no notion of lines; a caller finds
        // records by their keyword alone.
        SkipSpace();
        if (m_pos >= m_text.size())
            return false;
        begin = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        length = m_pos - begin;
        return true;
    }

    // A float the way "%f" takes it: leading space skipped, the longest
    // number prefix consumed. False (nothing consumed) when none is there.
    bool NextFloat(float& value)
    {
        SkipSpace();
        size_t pos = m_pos;
        bool negative = false;
        if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-')) {
            negative = m_text[pos] == '-';
            ++pos;
        }
        // from_chars accepts a minus of its own but no plus. The sign is therefore taken by hand
        // above, and a second one is refused here; otherwise "--5" would be read as 5.
        if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-'))
            return false;
        const char* first = m_text.data() + pos;
        const char* last = m_text.data() + m_text.size();
        float parsed = 0.0f;
        const auto result = std::from_chars(first, last, parsed);
        if (result.ptr == first)
            return false;
        m_pos = static_cast<size_t>(result.ptr - m_text.data());
        // On a range error from_chars still moves past the digits but leaves parsed at 0, so
        // without this "1e99" would come back as a valid 0.
        if (result.ec == std::errc::result_out_of_range)
            parsed = HUGE_VALF; // too large: rejected below like infinity
        value = negative ? -parsed : parsed;
        return true;
    }

    bool TokenIs(size_t begin, size_t length, const char* word) const
    {
        // Compares the whole word, not a prefix: "vn" and "vt" do not match "v".
        return m_text.compare(begin, length, word) == 0;
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    const std::string& m_text;
    size_t m_pos = 0;
};

bool ReadWholeFile(const QString& path, std::string& text)
{
    FilePtr file(FixedDataPaths::OpenFile(path, QStringLiteral("rb")));
    if (!file)
        return false;
    char buffer[1 << 16];
    size_t read = 0;
    // fread returns 0 both at the end and on an error; the ferror check after the loop tells them
    // apart, so a partly read file is reported as a failure.
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, read);
    return std::ferror(file.get()) == 0;
}

void AppendFixed(std::string& out, float value, int precision)
{
    // The largest float has 39 digits before the point; with a sign, the point and the 25 decimals
    // used by SaveVertices that is 66 characters, so 128 leaves room.
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr);
    else
        out += "nan";
}

// The 3D point of a planar position under a projection; false for an unknown one.
bool Unproject(const Point2& p, int projection, float xyz[3])
{
    // Reverses the axis choice of the constructor and puts 0 on the dropped axis: (3, 4) becomes
    // (3, 4, 0), (3, 0, 4) or (0, 3, 4) for projections 0, 1 and 2.
    switch (projection) {
    case 0:
        xyz[0] = p.x, xyz[1] = p.y, xyz[2] = 0.0f;
        return true;
    case 1:
        xyz[0] = p.x, xyz[1] = 0.0f, xyz[2] = p.y;
        return true;
    case 2:
        xyz[0] = 0.0f, xyz[1] = p.x, xyz[2] = p.y;
        return true;
    default:
        return false;
    }
}

void AppendVertexLine(std::string& out, const float xyz[3], int precision)
{
    out += "v ";
    AppendFixed(out, xyz[0], precision);
    out += ' ';
    AppendFixed(out, xyz[1], precision);
    out += ' ';
    AppendFixed(out, xyz[2], precision);
    out += '\n';
}

bool WriteText(const QString& path, const std::string& text)
{
    FilePtr file(FixedDataPaths::OpenFile(path, QStringLiteral("wb")));
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Buffered data may reach the disk only at the close, so its result counts too. release()
    // hands the file over so that it is not closed twice, and fclose stands first so that it also
    // runs after a short write.
    return std::fclose(file.release()) == 0 && written;
}

} // namespace

DelaunayTriangulator::DelaunayTriangulator(const QString& path, int projection)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return;
    TextCursor cursor(text);
    size_t begin = 0, length = 0;
    while (cursor.NextToken(begin, length)) {
        if (!cursor.TokenIs(begin, length, "v"))
            continue;
        float xyz[3];
        int count = 0;
        // A failed read leaves the cursor at the offending word, which the outer loop then takes
        // as the next token. After "v 1 2" directly followed by "v 3 4 5", the first record is
        // dropped and the second is still found.
        while (count < 3 && cursor.NextFloat(xyz[count]))
            ++count;
        if (count < 3 || projection < 0 || projection > 2)
            continue;
        // from_chars also accepts "inf" and "nan". A skipped record appends nothing, so vertex
        // indices can differ from the numbering in the input file.
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
            continue;
        // The point (1, 2, 3) gives (1, 2), (1, 3) or (2, 3) for projections 0, 1 and 2.
        const float u = projection == 2 ? xyz[1] : xyz[0];
        const float v = projection == 0 ? xyz[1] : xyz[2];
        AppendVertex(u, v);
    }
    m_inputVertexCount = VertexCount();
}

bool DelaunayTriangulator::SaveObj(const QString& path, int projection) const
{
    std::string out;
    // Only an estimate to save reallocations; longer lines still fit because the string grows.
    out.reserve(m_vertices.size() * 40 + m_triangles.size() * 24);
    for (const Vertex& vertex : m_vertices) {
        float xyz[3];
        if (Unproject({vertex.x, vertex.y}, projection, xyz))
            AppendVertexLine(out, xyz, 8);
    }
    out += "# " + std::to_string(m_vertices.size()) + " points\n";
    int faces = 0;
    for (const Triangle& triangle : m_triangles) {
        // Only faces are filtered. Vertices are written without gaps, so triangle indices stay
        // valid as they are; OBJ counts from 1, hence the + 1 below.
        if (triangle.deleted || triangle.marked)
            continue;
        out += "f " + std::to_string(triangle.v[0] + 1) + ' ' + std::to_string(triangle.v[1] + 1) + ' '
               + std::to_string(triangle.v[2] + 1) + '\n';
        ++faces;
    }
    out += "# " + std::to_string(faces) + " faces\n";
    return WriteText(path, out);
}

// Writes points only, with 25 decimals to show nearly the full stored value: 0.1f appears as
// 0.1000000014901161193847656, where the 8 decimals of SaveObj give 0.10000000.
bool DelaunayTriangulator::SaveVertices(const QString& path, int projection) const
{
    std::string out;
    for (const Vertex& vertex : m_vertices) {
        float xyz[3];
        if (Unproject({vertex.x, vertex.y}, projection, xyz))
            AppendVertexLine(out, xyz, 25);
    }
    out += "# " + std::to_string(m_vertices.size()) + " points";
    return WriteText(path, out);
}

// Stops at the first edge that should be flipped, dumps its two triangles for inspection and
// returns false; true means no edge failed the test.
bool DelaunayTriangulator::CheckDelaunay() const
{
    for (int e = 0; e < EdgeCount(); ++e) {
        // The qualified name calls this class's own criterion directly, without virtual dispatch.
        if (!DelaunayTriangulator::ShouldFlip(e))
            continue;
        Quad quad;
        QuadOf(e, quad);
        const Triangle& t0 = m_triangles[quad.t0];
        const Triangle& t1 = m_triangles[quad.t1];
        std::string out;
        // Corners alternate between the triangles, so t0 owns vertices 1, 3, 5 and t1 owns 2, 4,
        // 6, matching the fixed face lines below. Corners common to both are written twice.
        const int order[6] = {t0.v[0], t1.v[0], t0.v[1], t1.v[1], t0.v[2], t1.v[2]};
        for (int v : order) {
            const float xyz[3] = {m_vertices[v].x, m_vertices[v].y, 0.0f};
            AppendVertexLine(out, xyz, 8);
        }
        out += "f 1 3 5\nf 2 4 6\n";
        const QString folder = FixedDataPaths::DocumentsRoot(QStringLiteral("TempMeshes"));
        // The dump is a side product: failing to create the folder or write the file does not
        // alter the result. The file name is fixed, so dumps do not accumulate.
        if (QDir().mkpath(folder))
            WriteText(FixedDataPaths::Join(folder, QStringLiteral("criterion_not_satisfied.obj")), out);
        return false;
    }
    return true;
}

} // namespace triangulator
