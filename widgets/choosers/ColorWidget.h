#pragma once

#include "widgets/choosers/ColorSwatch.h"

// The colour chooser of the upload and AR screens: grey outline and a grey
// button.
class ColorWidget : public ColorSwatchFrame
{
    Q_OBJECT
public:
    explicit ColorWidget(const QColor& color, QWidget* parent = nullptr);
    explicit ColorWidget(QWidget* parent = nullptr);
};

// The background-colour chooser: a light outline, normal-weight grey name,
// a light-grey button with 13-point text.
class ColorWidgetForBackgroundColorSelection : public ColorSwatchFrame
{
    Q_OBJECT
public:
    explicit ColorWidgetForBackgroundColorSelection(const QColor& color, QWidget* parent = nullptr);
    explicit ColorWidgetForBackgroundColorSelection(QWidget* parent = nullptr);
};
