#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads text the way the C scanf family does for the few formats the
// component mesh's OBJ and MTL readers use: "%s" words, "%f" and "%d"
// numbers (each after any white space, line breaks included), literal
// characters, and blanks in a format that skip any white space. Numbers are
// read without the locale. Words have no length limit.
namespace recmesh {

class ObjTokenScanner
{
public:
    ObjTokenScanner(const char* begin, const char* end)
        : m_begin(begin)
        , m_cursor(begin)
        , m_end(end)
    {}

    // Next run of non-blank characters; false at the end of the text.
    bool ReadWord(std::string& word);
    // Scans one format of "%d", "%f", "%s", literal and blank items; returns
    // how many conversions succeeded before the first mismatch (as scanf,
    // without its -1 at the end of input). Values go to ints, floats or the
    // single word in format order; unread slots are left as they are.
    int Scan(const char* format, int32_t* ints, float* floats, std::string* word = nullptr);

    size_t Position() const { return static_cast<size_t>(m_cursor - m_begin); }
    void SetPosition(size_t position) { m_cursor = m_begin + position; }
    bool AtEnd() const { return m_cursor >= m_end; }

private:
    void SkipSpace();
    bool ReadInteger(int32_t& value);
    bool ReadFloat(float& value);

    const char* m_begin;
    const char* m_cursor;
    const char* m_end;
};

} // namespace recmesh
