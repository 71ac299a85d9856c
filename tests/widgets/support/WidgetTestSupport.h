#pragma once

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

// Shared by the widget suites: the built-in sizes, a scoped change of one
// size, the warnings Qt prints for style sheets it cannot parse, and the
// colour of a widget's pixel.
namespace velmoratest {

// Sets one field of the Sizes group for the scope, then restores it.
class ScopedSize
{
public:
    ScopedSize(int SizesParams::*field, int value)
        : m_field(field), m_saved(Settings::Sizes().*field)
    {
        Settings::Sizes().*field = value;
    }
    ~ScopedSize() { Settings::Sizes().*m_field = m_saved; }
    ScopedSize(const ScopedSize&) = delete;
    ScopedSize& operator=(const ScopedSize&) = delete;

private:
    int SizesParams::*m_field;
    int m_saved;
};

// Collects the style-sheet parse warnings while it lives.
class StyleSheetWarnings
{
public:
    StyleSheetWarnings();
    ~StyleSheetWarnings();
    QStringList Take();
};

// The widget drawn on its own (grab), read at a point in its coordinates.
QColor PixelOf(QWidget* widget, const QPoint& point);

} // namespace velmoratest
