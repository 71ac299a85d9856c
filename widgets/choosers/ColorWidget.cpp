/*
 * Gives the shared swatch frame two looks by passing a form name, outline colour and stretch to
 * its constructor, then styling the button, and for the background chooser the label, that the
 * base has made. The constructors without a colour delegate with white, so the styling runs once.
 */
#include "widgets/choosers/ColorWidget.h"

#include "widgets/style/StyleAppliers.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

ColorWidget::ColorWidget(const QColor& color, QWidget* parent)
    : ColorSwatchFrame(QStringLiteral("ColorWidget"), color, QColor(120, 120, 120), 3, parent)
{
    ApplyButtonStyle(ChooseButton(), ButtonStyleGrey);
}

ColorWidget::ColorWidget(QWidget* parent)
    : ColorWidget(QColor(Qt::white), parent)
{
}

ColorWidgetForBackgroundColorSelection::ColorWidgetForBackgroundColorSelection(const QColor& color, QWidget* parent)
    : ColorSwatchFrame(QStringLiteral("ColorWidgetForBackgroundColorSelection"), color, QColor(198, 198, 198), 10,
                       parent)
{
    // The font is copied, changed and set back, so its other attributes stay as they were.
    QFont buttonFont = ChooseButton()->font();
    buttonFont.setPointSize(13);
    ChooseButton()->setFont(buttonFont);
    QFont labelFont = ColorLabel()->font();
    labelFont.setWeight(50);
    ColorLabel()->setFont(labelFont);
    ApplyTextColor(ColorLabel(), QColor(72, 72, 72));
    ApplyButtonStyle(ChooseButton(), ButtonStyleLightGrey);
}

ColorWidgetForBackgroundColorSelection::ColorWidgetForBackgroundColorSelection(QWidget* parent)
    : ColorWidgetForBackgroundColorSelection(QColor(Qt::white), parent)
{
}
