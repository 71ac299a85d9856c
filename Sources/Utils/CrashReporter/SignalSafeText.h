#pragma once

#include <cstddef>

namespace vcrash {

// Text built in a fixed buffer, for use inside a signal handler: nothing here
// allocates, locks or touches the locale. Text that does not fit is cut off.
class SignalSafeText
{
public:
    // Room for a full path and a file name.
    static constexpr size_t kCapacity = 4608;

    // A null text appends nothing.
    SignalSafeText& Append(const char* text);
    // At most maxLength bytes of text, each control character as a space, so
    // outside text cannot start a line of its own.
    SignalSafeText& AppendPrintable(const char* text, size_t maxLength);
    // Decimal, padded with zeros to at least minDigits.
    SignalSafeText& AppendDecimal(unsigned long long value, int minDigits = 1);
    SignalSafeText& AppendSigned(long long value);
    // Lower-case hexadecimal without prefix.
    SignalSafeText& AppendHex(unsigned long long value);

    const char* Data() const { return m_data; } // always zero-terminated
    size_t Size() const { return m_size; }
    void Clear();

    // Writes the whole text to the descriptor.
    bool WriteTo(int descriptor) const;

private:
    SignalSafeText& AppendChar(char c);

    char m_data[kCapacity + 1] = {};
    size_t m_size = 0;
};

// write(2) until every byte is written, retrying after signal interruptions.
bool WriteAll(int descriptor, const char* data, size_t size);

} // namespace vcrash
