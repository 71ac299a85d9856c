#include "Sources/Utils/BiVector/BiString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include <locale.h>

namespace {

constexpr int kFormatAreaSize = 4096;
constexpr int kFormatCountLimit = 4092;

int32_t CTextLength(const char* text)
{
    if (!text)
        return 0;
    const std::size_t n = std::strlen(text);
    return n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() - 1)
               ? std::numeric_limits<int32_t>::max() - 1
               : static_cast<int32_t>(n);
}

// Formatted numbers go into files and commands, so they keep the C form
// ("1.5") even when the process runs in a locale with a decimal comma.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

} // namespace

BiString::BiString(const char* text)
{
    AppendText(text, CTextLength(text));
}

BiString::BiString(const BiString& other)
{
    AppendText(other.Data(), other.TextLength());
}

BiString::BiString(int32_t capacity)
    : m_storage(capacity >= 0 && capacity < std::numeric_limits<int32_t>::max() ? capacity + 1 : 0)
{
}

BiString& BiString::operator=(const BiString& other)
{
    Assign(other);
    return *this;
}

BiString& BiString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

int32_t BiString::TextLength() const
{
    if (Length() == 0)
        return 0;
    const void* zero = std::memchr(Data(), 0, static_cast<std::size_t>(Length()));
    return zero ? static_cast<int32_t>(static_cast<const char*>(zero) - Data()) : Length();
}

// Appends the characters and their terminator as one piece.
void BiString::AppendText(const char* text, int32_t count)
{
    if (count > 0)
        m_storage.AppendWithTerminator(text, count);
}

bool BiString::Append(const void* bytes, int32_t n)
{
    return m_storage.Append(bytes, n);
}

void BiString::Assign(const char* text)
{
    const int32_t count = CTextLength(text);
    if (count == 0) {
        m_storage.ResetToEmptyText();
        return;
    }
    // The block is kept, so a source inside it is still there when the
    // characters are moved to its start.
    m_storage.SetLength(0);
    AppendText(text, count);
}

void BiString::Assign(const BiString& text)
{
    if (&text == this)
        return;
    m_storage.ResetToEmptyText();
    AppendText(text.Data(), text.TextLength());
}

bool BiString::Equals(const BiString& other) const
{
    const bool empty = IsEmpty();
    const bool otherEmpty = other.IsEmpty();
    if (empty || otherEmpty)
        return empty == otherEmpty;
    const int32_t n = TextLength();
    return n == other.TextLength() && std::memcmp(Data(), other.Data(), static_cast<std::size_t>(n)) == 0;
}

BiString BiString::operator+(const char* text) const
{
    BiString result(*this);
    result += text;
    return result;
}

BiString BiString::operator+(const BiString& text) const
{
    BiString result(*this);
    result += text;
    return result;
}

BiString BiString::operator+(char ch) const
{
    BiString result(*this);
    result += ch;
    return result;
}

BiString& BiString::operator+=(const char* text)
{
    const int32_t count = CTextLength(text);
    if (count > 0) {
        m_storage.SetLength(CharCount());
        AppendText(text, count);
    }
    return *this;
}

BiString& BiString::operator+=(const BiString& text)
{
    const int32_t count = text.TextLength();
    if (count > 0) {
        // The right side may be this string: its bytes stay in the block
        // until the growth has copied them.
        m_storage.SetLength(CharCount());
        AppendText(text.Data(), count);
    }
    return *this;
}

BiString& BiString::operator+=(char ch)
{
    if (ch != 0) {
        m_storage.SetLength(CharCount());
        AppendText(&ch, 1);
    }
    return *this;
}

void BiString::Mid(BiString& out, int32_t first, int32_t last) const
{
    if (&out == this) {
        BiString part;
        Mid(part, first, last);
        out.Assign(part);
        return;
    }
    out.m_storage.SetLength(0);
    if (first < 0)
        first = 0;
    if (last > CharCount() - 1)
        last = CharCount() - 1;
    const int64_t count = static_cast<int64_t>(last) - first + 1;
    if (count <= 0)
        return;
    if (!out.Reserve(static_cast<int32_t>(count) + 1))
        return;
    out.AppendText(Data() + first, static_cast<int32_t>(count));
}

void BiString::Format(const char* format, ...)
{
    char area[kFormatAreaSize];
    area[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        const locale_t classic = ClassicLocale();
        const locale_t previous = classic ? uselocale(classic) : static_cast<locale_t>(nullptr);
        const int written = std::vsnprintf(area, kFormatCountLimit, format, args);
        if (classic)
            uselocale(previous);
        va_end(args);
        if (written < 0)
            area[0] = 0;
    }
    m_storage.ResetToEmptyText();
    AppendText(area, static_cast<int32_t>(std::strlen(area)));
}

int32_t BiString::AdjustLength(int32_t delta)
{
    const int64_t length = static_cast<int64_t>(Length()) + delta;
    m_storage.SetLength(length < 0 ? 0 : (length > Capacity() ? Capacity() : static_cast<int32_t>(length)));
    return Length();
}

void BiString::TrimRight(char ch)
{
    while (Length() >= 2 && Data()[Length() - 2] == ch) {
        Data()[Length() - 2] = 0;
        m_storage.SetLength(Length() - 1);
    }
}

void BiString::AppendTerminator()
{
    const char zero = 0;
    m_storage.Append(&zero, 1);
}
