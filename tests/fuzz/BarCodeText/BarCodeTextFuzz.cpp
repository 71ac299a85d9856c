#include "widgets/barcode/Gs1BarCodeParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// The text a scanner typed, as any bytes the keyboard layer may deliver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Gs1BarCodeParser parser;
    const bool ok = parser.Parse(text);
    const QString gtin = parser.ScannedGtin();
    for (const Gs1Element& element : parser.Elements()) {
        // Every element lies inside the text it was cut from.
        if (element.position < 0 || element.position + element.text.size() > text.size())
            __builtin_trap();
        if (ok && element.identifierId == 0)
            __builtin_trap();
        Gs1BarCodeParser::ElementValue(element);
    }
    const QString code = gtin.isEmpty() ? text.trimmed() : gtin;
    if (Gs1BarCodeParser::HasValidGtinCheckDigit(code) && (code.isEmpty() || !code.back().isDigit()))
        __builtin_trap();
    // The same text on the worker gives the same answer; the parser's end
    // joins it.
    parser.StartParse(text, [ok](bool again) {
        if (again != ok)
            __builtin_trap();
    });
    return 0;
}
