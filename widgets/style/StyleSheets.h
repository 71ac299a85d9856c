#pragma once

#include "widgets/style/ButtonStyle.h"

#include <QColor>
#include <QString>

class QWidget;

// Builders of the program's style texts. Sizes are read from the Sizes
// settings group at each call; colours are fixed. The icons the texts name
// are the widget library's compiled resources.

// "QWidget {font-size: <NormalTextPx>px;}"
QString NormalFontSizeStyleSheet();
// The black button look, then top and bottom paddings of BtnTopPadding and,
// with side paddings, left and right paddings of BtnSidePadding (without,
// those two lines stay empty); then borderless tool buttons.
QString PushButtonStyleSheet(bool sidePaddings);
// Button paddings; on hover the side paddings shrink by 2 for the thicker
// hover border.
QString PushButtonPaddingStyleSheet(int left, int right, int top, int bottom);
// The rules of one button look; empty for a value outside the enumeration.
QString ButtonStyleSheet(ButtonStyle style);

// Panel rules that select the widget by its object name; empty for null.
QString LightPanelStyleSheet(const QWidget* widget);
QString WhitePanelStyleSheet(const QWidget* widget);
QString BorderedPanelStyleSheet(const QWidget* widget);
// A bare declaration closed by "}", meant to be put in front of a widget's
// own style sheet: Qt wraps a sheet that does not parse as rules in
// "* {...}", and the brace then ends that block before the widget's rules.
QString BackgroundColorDeclaration(const QColor& color);

QString ComboBoxListStyleSheet(const QColor& selected, int minWidth);
QString DarkComboBoxStyleSheet();
// Transparent popup list with a dark selection, for the application style.
QString ComboBoxViewStyleSheet();
QString WhiteComboBoxStyleSheet();
QString ColoredComboBoxStyleSheet(const QColor& background);
QString LightComboBoxStyleSheet();

QString SpinBoxStyleSheet();
QString ShadedSpinBoxStyleSheet();
QString DoubleSpinBoxStyleSheet();
QString LineEditStyleSheet();
QString TextEditStyleSheet();
QString ProgressBarStyleSheet();
QString SliderStyleSheet();
QString DarkSliderStyleSheet();
QString BoldLabelStyleSheet();
QString GreyLabelStyleSheet();
// The rounded frame named "mainFrame"; the colour keeps its alpha.
QString MainFrameStyleSheet(const QColor& background, int radius);
QString SloganStyleSheet();

// Check indicators drawn from the grey check-box icons for the selector;
// a width or height of 0 means 19.
QString IndicatorStyleSheet(const QString& selector, int width, int height);
QString BuildCheckBoxIndicatorStyle(int width, int height);
QString TableIndicatorStyleSheet(int width, int height);

// The white combo box of the camera strips: the same rules as
// WhiteComboBoxStyleSheet.
QString ComboBoxWhiteStyle();
