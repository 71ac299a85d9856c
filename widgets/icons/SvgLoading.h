#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

// SVG icons from files or resources, rendered sharp for the primary screen.
// Every pixmap is drawn 10 % larger than the requested logical size (buttons
// sized from these pixmaps are laid out for that margin) at the primary
// screen's device pixel ratio, read at each call. An invalid size means the
// SVG's own default size. A path that cannot be read or an SVG that does not
// load gives a null pixmap; an icon then lacks that image. Nothing is
// cached: build icons when a screen is built, not while painting.

QPixmap LoadSvgPixmap(const QString& path, const QSize& size);
// Every fill and stroke set to the colour (see RecolorSvg).
QPixmap LoadRecoloredSvgPixmap(const QString& path, const QColor& color, const QSize& size);
// Recoloured, then every colour scaled by the factor.
QPixmap LoadRecoloredScaledSvgPixmap(const QString& path, const QColor& color, float factor, const QSize& size);
// Every colour scaled by the factor (see ScaleSvgColors).
QPixmap LoadScaledSvgPixmap(const QString& path, float factor, const QSize& size);

// Icons with a Normal and a Disabled image (state Off); Qt derives the rest.
// LoadSvgIcon dims the disabled image by the factor (0.5: half as bright,
// black becomes mid grey).
QIcon LoadSvgIcon(const QString& path, float factor, const QSize& size);
QIcon LoadRecoloredSvgIcon(const QString& path, const QColor& normal, const QColor& disabled, const QSize& size);
QIcon LoadRecoloredScaledSvgIcon(const QString& path, const QColor& color, float factor, const QSize& size);

// Draws the loaded SVG stretched over a transparent pixmap of the logical
// size x 1.1 at the primary screen's ratio. The size must be valid.
QPixmap RenderSvg(QSvgRenderer& renderer, const QSize& size);

// Pixel size of a rendered icon: the logical size times the ratio, then
// times 1.1, each step rounded as QSize rounds.
QSize SvgPixelSize(const QSize& size, qreal ratio);

// The whole file or resource; empty when it cannot be opened.
QByteArray ReadFileBytes(const QString& path);
