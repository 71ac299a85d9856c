/*
 * Makes icons whose disabled picture is the normal one with its colours scaled by a factor. The
 * engine passes the other modes to an ordinary QIcon for the same file. For the disabled mode it
 * first renders an SVG recoloured at construction, and if that gives nothing it scales the pixels
 * of the normal picture. Each disabled result is kept by size and state.
 */
#include "widgets/icons/DimmedIcon.h"

#include "widgets/icons/SvgColors.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

namespace {

class DimmedIconEngine : public QIconEngine
{
public:
    DimmedIconEngine(const QString& path, float factor) : path(path), factor(factor)
    {
        InitWidgetIconResources();
        base.addFile(path, QSize(), QIcon::Normal, QIcon::Off);
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QByteArray svg = ReadFileBytes(path);
            // The recoloured copy is kept only if the scaling succeeds; otherwise dimmedSvg stays
            // empty and disabled pictures take the pixel route.
            if (!svg.isEmpty() && ScaleSvgColors(svg, factor))
                dimmedSvg = svg;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for device pixels: a 16 by 16 rectangle at ratio 2 gets a 32 by 32 picture, which
        // is drawn back into 16 by 16 and stays sharp.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Disabled is measured as normal, so both report the same size.
        return base.actualSize(size, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Disabled)
            return base.pixmap(size, mode, state);
        // For 32 by 32 in the off state the key is 32x32/1. Mode and factor are left out, since
        // only disabled pictures get here and the factor is fixed per engine.
        const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(state));
        const auto cached = disabled.constFind(key);
        if (cached != disabled.constEnd())
            return cached.value();
        QPixmap picture = RenderDimmedSvg(size);
        if (picture.isNull()) {
            const QPixmap normal = base.pixmap(size, QIcon::Normal, state);
            if (!normal.isNull())
                picture = QPixmap::fromImage(ScaleImageColors(normal.toImage(), factor));
        }
        // A null picture is stored too, so a file that cannot be drawn is not tried again at that
        // size.
        disabled.insert(key, picture);
        return picture;
    }

    QIconEngine* clone() const override { return new DimmedIconEngine(*this); }

    QString key() const override { return QStringLiteral("DimmedIconEngine"); }

    QString iconName() const override { return path; }

private:
    // Drawn as the SVG icon engine draws the file: its own size scaled to fit,
    // keeping its aspect ratio, so enabled and disabled pictures match.
    QPixmap RenderDimmedSvg(const QSize& size) const
    {
        if (dimmedSvg.isEmpty())
            return QPixmap();
        QSvgRenderer renderer;
        if (!renderer.load(dimmedSvg))
            return QPixmap();
        QSize fitted = renderer.defaultSize();
        // Fits 48 by 24 into 32 by 32 as 32 by 16. A null size is not scaled, as it would turn
        // into the full requested size and miss the check below.
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty())
            return QPixmap();
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before drawing.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is converted.
            QPainter painter(&image);
            renderer.render(&painter);
        }
        return QPixmap::fromImage(image);
    }

    QString path;
    float factor;
    QIcon base;
    QByteArray dimmedSvg;
    QHash<QString, QPixmap> disabled;
};

} // namespace

QImage ScaleImageColors(const QImage& image, float factor)
{
    // In this format colours are not multiplied by alpha, so they can be scaled alone. The
    // caller's image stays unchanged, because scanLine detaches shared data.
    QImage scaled = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            // fromRgb drops the alpha, so the saved value is put back below.
            const QColor colour = ScaleColor(QColor::fromRgb(line[x]), factor);
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), alpha);
        }
    }
    return scaled;
}

QIcon LoadDimmedIcon(const QString& path, float factor)
{
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new DimmedIconEngine(path, factor));
}
