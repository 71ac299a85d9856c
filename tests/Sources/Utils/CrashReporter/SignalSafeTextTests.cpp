/*
 * Checks a fixed-capacity text buffer that is filled by chained appends: how it formats numbers,
 * filters printable text, cuts off when full and writes itself to a file descriptor. Each test
 * builds its own buffer and reads it back by pointer and size. The last test sends the buffer
 * through a real pipe.
 */
#include "Sources/Utils/CrashReporter/SignalSafeText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <unistd.h>

namespace {

// Copies by size, not up to the terminator, so a wrong size or an embedded zero byte shows in the
// comparison.
std::string Text(const vcrash::SignalSafeText& text)
{
    return std::string(text.Data(), text.Size());
}

TEST(SignalSafeText, FormatsNumbersLikePrintf)
{
    vcrash::SignalSafeText text;
    // The second argument is a minimum number of digits: 7 with 3 gives 007, while 2024 with 2
    // keeps all four. LLONG_MIN is included because its magnitude does not fit in a long long.
    text.AppendDecimal(0).Append(" ").AppendDecimal(7, 3).Append(" ").AppendDecimal(2024, 2).Append(" ")
        .AppendDecimal(ULLONG_MAX).Append(" ").AppendSigned(-42).Append(" ").AppendSigned(LLONG_MIN).Append(" ")
        .AppendHex(0).Append(" ").AppendHex(0x7f00deadbeefULL).Append(" ").AppendHex(ULLONG_MAX);
    EXPECT_EQ(Text(text), "0 007 2024 18446744073709551615 -42 -9223372036854775808 "
                          "0 7f00deadbeef ffffffffffffffff");
}

TEST(SignalSafeText, PrintableTextStaysOnOneLineAndWithinItsBound)
{
    vcrash::SignalSafeText text;
    // The newline, the tab and the 0x7f byte each become one space, which explains the space
    // before the first bar. The bound of 3 cuts abcdef to abc, and null adds nothing in either
    // append.
    text.AppendPrintable("line one\nline\ttwo\x7f", 100).Append("|").AppendPrintable("abcdef", 3)
        .Append("|").AppendPrintable(nullptr, 5).Append(nullptr);
    EXPECT_EQ(Text(text), "line one line two |abc|");
}

TEST(SignalSafeText, CutsOffAtCapacityAndStaysTerminated)
{
    vcrash::SignalSafeText text;
    const std::string chunk(1000, 'x');
    // The loop and the number offer 6005 characters in all, so the size check needs a kCapacity no
    // larger than that.
    for (int i = 0; i < 6; ++i)
        text.Append(chunk.c_str());
    text.AppendDecimal(12345);
    EXPECT_EQ(text.Size(), vcrash::SignalSafeText::kCapacity);
    EXPECT_EQ(text.Data()[text.Size()], '\0');
    text.Clear();
    EXPECT_EQ(text.Size(), 0u);
    EXPECT_STREQ(text.Data(), "");
}

TEST(SignalSafeText, WritesEverythingThroughAPipe)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    vcrash::SignalSafeText text;
    text.Append("crash ").AppendDecimal(11);
    // The message is far smaller than a pipe's buffer, so writing before anything reads does not
    // block.
    EXPECT_TRUE(text.WriteTo(ends[1]));
    close(ends[1]);
    char buffer[64] = {};
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    close(ends[0]);
    EXPECT_EQ(std::string(buffer, size_t(got > 0 ? got : 0)), "crash 11");
    EXPECT_FALSE(vcrash::WriteAll(-1, "x", 1));
}

} // namespace
