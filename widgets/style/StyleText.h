#pragma once

#include <QColor>
#include <QString>

// How colours are written into style texts.

// #rrggbb for an opaque colour, #aarrggbb otherwise (the colour's Qt name).
QString StyleColorName(const QColor& color);
// "rgb(r, g, b)" with decimal components.
QString StyleRgb(const QColor& color);
