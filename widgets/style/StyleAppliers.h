#pragma once

#include "widgets/style/ButtonStyle.h"

#include <QColor>
#include <QSize>
#include <QString>

class QWidget;

// Appliers add a style text to a widget's own style sheet: most append it,
// panel, slider and background texts are put in front, so rules the widget
// already has win over them. Only ClearStyleSheet and ApplyMenuStyle replace
// the sheet. Every applier ignores a null widget. GUI thread only.

// The widget's style sheet followed, or preceded, directly by the text.
void AppendStyleSheet(QWidget* widget, const QString& text);
void PrependStyleSheet(QWidget* widget, const QString& text);

// Text sizes and colours.
void ApplySmallTextSize(QWidget* widget);
void ApplyLargeFontSize(QWidget* widget);
// Large, bold and title-coloured (#191919).
void ApplyLargeFont(QWidget* widget);
void ApplySmallFontSize(QWidget* widget, const QColor& color);
void ApplyTextColor(QWidget* widget, const QColor& color);
void ApplyTextColorBold(QWidget* widget, const QColor& color, bool bold);
void ApplyGreyTextColor(QWidget* widget);
void ApplyIconSize(QWidget* widget);
// The combo-box outline and disabled border rules with the push buttons'
// icon size, as the preset bar wears them.
void ApplyIconSizeStyle(QWidget* widget);

// Buttons and inputs. A button style outside the enumeration changes
// nothing; the two link looks also set the pointing-hand cursor.
void ApplyButtonStyle(QWidget* widget, ButtonStyle style);
void ApplyLineEditPadding(QWidget* widget);
void ApplyBorderlessStyle(QWidget* widget);
void ApplyProgressBarStyle(QWidget* widget);
void ApplyRadioButtonStyle(QWidget* widget);
void ApplyWhiteLineEditStyle(QWidget* widget);
void ApplySliderStyle(QWidget* widget);
void ApplyDarkSliderStyle(QWidget* widget);
void ApplyDoubleSpinBoxStyle(QWidget* widget);

// Panels and frames (the panel rules select the widget by object name).
void ApplyLightPanelStyle(QWidget* widget);
void ApplyWhitePanelStyle(QWidget* widget);
void ApplyBorderedPanelStyle(QWidget* widget);
void ApplyHoverPanelStyle(QWidget* widget);
void ApplyBackgroundColor(QWidget* widget, const QColor& color);
void ApplyWhiteFrameStyle(QWidget* widget);
void ApplyWhiteLabelStyle(QWidget* widget);

// Combo boxes.
void ApplyComboBoxOutlineStyle(QWidget* widget);
void ApplyComboBoxArrowStyle(QWidget* widget, bool padding);
void ApplyWhiteComboBoxStyle(QWidget* widget);
// The transparent 4 px border, dark-grey selection, black text and bold
// down arrow, on the given background.
void ApplyComboBoxBackground(QWidget* widget, const QColor& background);
void ApplyLightComboBoxStyle(QWidget* widget);
void ApplyComboBoxListStyle(QWidget* widget, int minWidth, const QColor& selected);
// The thin arrow, the white look and white/light-grey list rows; a combo
// box also gets a new QListView as its popup, so the row rules apply.
void ApplyComboBoxStyle(QWidget* widget, bool padding);

// Lists, tables and headers.
void ApplyListViewStyle(QWidget* widget, const QColor& selected, const QColor& hover);
void ApplyHeaderSectionColor(QWidget* widget);
void ApplyHeaderSectionStyle(QWidget* widget);
void ApplyHeaderSortArrows(QWidget* widget);
void ApplyTableViewStyle(QWidget* widget);
void ApplyTableWidgetItemStyle(QWidget* widget);

// Replaces the style sheet with the menu look: items at least size.width()
// wide on the background colour, the selected item in the selected colour.
void ApplyMenuStyle(QWidget* widget, const QSize& size, const QColor& background, const QColor& selected);
void ClearStyleSheet(QWidget* widget);

// Font weights, set on a copy of the widget's current font.
void SetBoldFont(QWidget* widget);
void SetDemiBoldFont(QWidget* widget);
void SetNormalFont(QWidget* widget);
