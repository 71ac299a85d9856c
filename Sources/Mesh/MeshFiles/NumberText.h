#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Numbers in mesh text files always use "." as the decimal point, whatever
// the process locale, so files move between machines unchanged. These
// helpers never consult the locale.
namespace vmesh {

// As printf "%.*f" with the given number of decimals.
void AppendFixed(std::string& out, double value, int decimals);
void AppendInteger(std::string& out, int64_t value);

// The same written at 'at', returning the end; room for kMaxFixedChars
// (decimals up to 8, any float value) or kMaxIntegerChars is needed.
constexpr size_t kMaxFixedChars = 64;
constexpr size_t kMaxIntegerChars = 21;
char* PutFixed(char* at, double value, int decimals);
char* PutInteger(char* at, int64_t value);

// Parses a decimal number at [*cursor, end) after skipping blanks (spaces,
// tabs, carriage returns, vertical tabs, form feeds); accepts a leading
// sign, "inf" and "nan". On success advances the cursor past the number;
// on failure leaves it after the skipped blanks.
bool ParseFloat(const char*& cursor, const char* end, float& value);
// The same for a decimal int32; values beyond its range fail.
bool ParseInteger(const char*& cursor, const char* end, int32_t& value);

void SkipBlanks(const char*& cursor, const char* end);

} // namespace vmesh
