#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// An icon read from one file, drawn at whatever size a button asks, whose
// disabled image is the studio's own dimmed picture rather than the one the
// style derives (which leaves light pictures on a dark bar almost as bright
// as enabled ones). An SVG is dimmed as LoadSvgIcon dims it: every fill and
// stroke scaled by the factor (see ScaleSvgColors). A raster file (ICO, PNG),
// or an SVG whose dimmed document does not load, has each pixel's colour
// scaled by the same rule (see ScaleColor). Every other mode is drawn as the
// file is. A file that cannot be read gives an icon without pictures.
QIcon LoadDimmedIcon(const QString& path, float factor);

// Every pixel's colour scaled by the factor as ScaleColor scales it; alpha is
// kept and fully transparent pixels are left alone.
QImage ScaleImageColors(const QImage& image, float factor);
