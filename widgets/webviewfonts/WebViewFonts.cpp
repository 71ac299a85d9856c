#include "widgets/webviewfonts/WebViewFonts.h"

namespace {

WebViewFonts& Stored()
{
    static WebViewFonts fonts;
    return fonts;
}

} // namespace

WebViewFonts WebViewFontsFor(int primaryScreenWidth, const QString& applicationFontFamily)
{
    WebViewFonts fonts;
    if (primaryScreenWidth > 1920)
        fonts.defaultFontSize = 25;
    fonts.standardFontFamily = applicationFontFamily;
    return fonts;
}

void SetWebViewFonts(const WebViewFonts& fonts)
{
    Stored() = fonts;
}

WebViewFonts CurrentWebViewFonts()
{
    return Stored();
}
