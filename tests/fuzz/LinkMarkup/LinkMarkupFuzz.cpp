// Rich text around outside links: escaped text never carries markup, and
// only web links become anchors.
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = velmorafuzz::Text(data, size);
    const QString escaped = LinkMarkup::Escape(text);
    if (escaped.contains(QLatin1Char('<')) || escaped.contains(QLatin1Char('>')) || escaped.contains(QLatin1Char('"')))
        __builtin_trap();
    const bool web = LinkMarkup::IsWebLink(text);
    const QString anchor = LinkMarkup::ModelLink(text, escaped);
    if (!web && anchor.contains(QLatin1String("<a ")))
        __builtin_trap();
    // A mail link is one anchor whose href is closed by its own quote, or
    // no anchor at all.
    const QString mail = LinkMarkup::MailLink(text);
    if (mail.startsWith(QLatin1String("<a "))) {
        if (mail.count(QLatin1Char('"')) != 2 || mail.count(QLatin1Char('<')) != 2)
            __builtin_trap();
    } else if (mail != escaped) {
        __builtin_trap();
    }
    LinkMarkup::HrefOf(text);
    LinkMarkup::DownloadPage(text);
    return 0;
}
