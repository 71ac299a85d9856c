#include "widgets/icons/SvgLoading.h"

#include "widgets/icons/SvgColors.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

const qreal kOversize = 1.1;

qreal PrimaryScreenRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QPixmap RenderLoaded(QSvgRenderer& renderer, const QSize& size)
{
    return RenderSvg(renderer, size.isValid() ? size : renderer.defaultSize());
}

QPixmap RenderBytes(const QByteArray& svg, const QSize& size)
{
    QSvgRenderer renderer;
    if (!renderer.load(svg))
        return QPixmap();
    return RenderLoaded(renderer, size);
}

// Reads the SVG, lets the rewrite edit it and renders the result. A rewrite
// that cannot parse the XML leaves the bytes as they were, so they are drawn
// unchanged.
template <typename Rewrite>
QPixmap LoadRewritten(const QString& path, const QSize& size, Rewrite rewrite)
{
    QByteArray svg = ReadFileBytes(path);
    if (svg.isEmpty())
        return QPixmap();
    rewrite(svg);
    return RenderBytes(svg, size);
}

QIcon IconOf(const QPixmap& normal, const QPixmap& disabled)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace

QSize SvgPixelSize(const QSize& size, qreal ratio)
{
    return (size * ratio) * kOversize;
}

QPixmap RenderSvg(QSvgRenderer& renderer, const QSize& size)
{
    const qreal ratio = PrimaryScreenRatio();
    QPixmap pixmap(SvgPixelSize(size, ratio));
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QByteArray ReadFileBytes(const QString& path)
{
    InitWidgetIconResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QPixmap LoadSvgPixmap(const QString& path, const QSize& size)
{
    InitWidgetIconResources();
    QSvgRenderer renderer;
    if (!renderer.load(path))
        return QPixmap();
    return RenderLoaded(renderer, size);
}

QPixmap LoadRecoloredSvgPixmap(const QString& path, const QColor& color, const QSize& size)
{
    return LoadRewritten(path, size, [&color](QByteArray& svg) { RecolorSvg(svg, color); });
}

QPixmap LoadRecoloredScaledSvgPixmap(const QString& path, const QColor& color, float factor, const QSize& size)
{
    return LoadRewritten(path, size, [&color, factor](QByteArray& svg) { RecolorAndScaleSvg(svg, color, factor); });
}

QPixmap LoadScaledSvgPixmap(const QString& path, float factor, const QSize& size)
{
    return LoadRewritten(path, size, [factor](QByteArray& svg) { ScaleSvgColors(svg, factor); });
}

QIcon LoadSvgIcon(const QString& path, float factor, const QSize& size)
{
    return IconOf(LoadSvgPixmap(path, size), LoadScaledSvgPixmap(path, factor, size));
}

QIcon LoadRecoloredSvgIcon(const QString& path, const QColor& normal, const QColor& disabled, const QSize& size)
{
    return IconOf(LoadRecoloredSvgPixmap(path, normal, size), LoadRecoloredSvgPixmap(path, disabled, size));
}

QIcon LoadRecoloredScaledSvgIcon(const QString& path, const QColor& color, float factor, const QSize& size)
{
    return IconOf(LoadRecoloredSvgPixmap(path, color, size), LoadRecoloredScaledSvgPixmap(path, color, factor, size));
}
