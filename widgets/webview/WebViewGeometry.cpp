#include "widgets/webview/WebViewGeometry.h"

#include <algorithm>

namespace webviewgeometry {

QRect FitToAvailable(const QRect& window, const QSize& available)
{
    const int width = static_cast<int>(available.width() * 0.75);
    const int height = static_cast<int>(available.height() * 0.75);
    return QRect(window.x() + (window.width() - width) / 2, window.y() + (window.height() - height) / 2, width,
                 height);
}

QPoint CentreOnScreen(const QSize& screen, const QSize& window)
{
    const float x = static_cast<float>(screen.width()) * 0.5f - static_cast<float>(window.width()) * 0.5f;
    const float y = static_cast<float>(screen.height()) * 0.5f - static_cast<float>(window.height()) * 0.5f;
    return QPoint(std::max(0, static_cast<int>(x)), std::max(0, static_cast<int>(y)));
}

} // namespace webviewgeometry
