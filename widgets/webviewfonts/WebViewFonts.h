#pragma once

#include <QString>

// The fonts every web view of the program starts with. Start-up decides
// them; each screen with a web view applies them to the web profile's
// settings when it makes its first view, so the web engine itself is not
// started before a page is shown. GUI thread.
struct WebViewFonts
{
    int defaultFontSize = 0; // 0: the web engine's own default
    QString standardFontFamily;
};

// Start-up's choice: size 25 on a primary screen wider than 1920 pixels
// (the engine's default otherwise) and the application font's family.
WebViewFonts WebViewFontsFor(int primaryScreenWidth, const QString& applicationFontFamily);

void SetWebViewFonts(const WebViewFonts& fonts);
WebViewFonts CurrentWebViewFonts();
