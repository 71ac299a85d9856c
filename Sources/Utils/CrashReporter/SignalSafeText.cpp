#include "Sources/Utils/CrashReporter/SignalSafeText.h"

#include <cerrno>

#include <unistd.h>

namespace vcrash {

SignalSafeText& SignalSafeText::AppendChar(char c)
{
    if (m_size < kCapacity) {
        m_data[m_size++] = c;
        m_data[m_size] = '\0';
    }
    return *this;
}

SignalSafeText& SignalSafeText::Append(const char* text)
{
    if (!text)
        return *this;
    while (*text && m_size < kCapacity)
        AppendChar(*text++);
    return *this;
}

SignalSafeText& SignalSafeText::AppendPrintable(const char* text, size_t maxLength)
{
    if (!text)
        return *this;
    for (size_t i = 0; i < maxLength && text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        AppendChar(c < 0x20 || c == 0x7f ? ' ' : char(c));
    }
    return *this;
}

SignalSafeText& SignalSafeText::AppendDecimal(unsigned long long value, int minDigits)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < minDigits; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(digits[--count]);
    return *this;
}

SignalSafeText& SignalSafeText::AppendSigned(long long value)
{
    if (value < 0) {
        AppendChar('-');
        // Negated in unsigned arithmetic so the smallest value does not overflow.
        return AppendDecimal(0ULL - static_cast<unsigned long long>(value));
    }
    return AppendDecimal(static_cast<unsigned long long>(value));
}

SignalSafeText& SignalSafeText::AppendHex(unsigned long long value)
{
    char digits[16];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    while (count > 0)
        AppendChar(digits[--count]);
    return *this;
}

void SignalSafeText::Clear()
{
    m_size = 0;
    m_data[0] = '\0';
}

bool SignalSafeText::WriteTo(int descriptor) const
{
    return WriteAll(descriptor, m_data, m_size);
}

bool WriteAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

} // namespace vcrash
