/*
 * Walks one cursor through a text range and converts items as a format string asks. Scan steps
 * through the format and calls the integer, float and word readers, each of which skips leading
 * white space itself. The first item that does not fit ends the scan, and what was consumed before
 * it stays consumed, so a caller that wants to try another format must save and restore the
 * position.
 */
#include "Sources/Mesh/RecMesh2/ObjTokenScanner.h"

#include "Sources/Mesh/MeshFiles/NumberText.h"

#include <limits>

namespace recmesh {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

void ObjTokenScanner::SkipSpace()
{
    while (m_cursor < m_end && IsSpace(*m_cursor))
        ++m_cursor;
}

bool ObjTokenScanner::ReadWord(std::string& word)
{
    SkipSpace();
    const char* start = m_cursor;
    while (m_cursor < m_end && !IsSpace(*m_cursor))
        ++m_cursor;
    word.assign(start, m_cursor);
    return m_cursor > start;
}

bool ObjTokenScanner::ReadInteger(int32_t& value)
{
    SkipSpace();
    // A local pointer does the trial reading, so a sign without a digit fails with the sign still
    // unread; only the leading white space is gone.
    const char* p = m_cursor;
    bool negative = false;
    if (p < m_end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= m_end || *p < '0' || *p > '9')
        return false;
    // Out-of-range values saturate, as strtol does for scanf; they then
    // name no element and the face holding them is dropped.
    int64_t magnitude = 0;
    for (; p < m_end && *p >= '0' && *p <= '9'; ++p) {
        // Past 2147483647 further digits are consumed but no longer added, so magnitude cannot
        // overflow 64 bits. 99999999999 stops growing at 9999999999 and ends as 2147483647.
        if (magnitude <= std::numeric_limits<int32_t>::max())
            magnitude = magnitude * 10 + (*p - '0');
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    else if (signedValue < std::numeric_limits<int32_t>::min())
        value = std::numeric_limits<int32_t>::min();
    else
        value = static_cast<int32_t>(signedValue);
    m_cursor = p;
    return true;
}

bool ObjTokenScanner::ReadFloat(float& value)
{
    SkipSpace();
    return vmesh::ParseFloat(m_cursor, m_end, value);
}

int ObjTokenScanner::Scan(const char* format, int32_t* ints, float* floats, std::string* word)
{
    int converted = 0;
    int intSlot = 0;
    int floatSlot = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        if (IsSpace(*f)) {
            SkipSpace();
            continue;
        }
        if (*f == '%' && f[1] == 'd') {
            ++f;
            int32_t value = 0;
            // With "%d/%d" on "7//2" the 7 and the first slash match, the second slash is no
            // digit, and the result is 1.
            if (!ReadInteger(value))
                return converted;
            ints[intSlot++] = value;
            ++converted;
            continue;
        }
        if (*f == '%' && f[1] == 'f') {
            ++f;
            float value = 0.0f;
            if (!ReadFloat(value))
                return converted;
            floats[floatSlot++] = value;
            ++converted;
            continue;
        }
        if (*f == '%' && f[1] == 's') {
            ++f;
            std::string text;
            if (!ReadWord(text))
                return converted;
            // A word without a destination is still consumed and counted.
            if (word != nullptr)
                *word = text;
            ++converted;
            continue;
        }
        if (m_cursor >= m_end || *m_cursor != *f)
            return converted;
        ++m_cursor;
    }
    return converted;
}

} // namespace recmesh
