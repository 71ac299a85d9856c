#include "screens/batch/barcode/BarCodeScanner.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// The text a scanner typed, as any bytes the keyboard layer may deliver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString code = BarCodeScanner::DecodeCode(text);
    const bool valid = BarCodeScanner::CheckDigitValid(code);
    if (valid && (code.isEmpty() || !code.back().isDigit()))
        __builtin_trap();
    return 0;
}
