/*
 * Overrides one style hint and passes the others on; the null base makes QProxyStyle wrap the
 * application's default style.
 */
#include "widgets/controls/ProxySliderStyle.h"

ProxySliderStyle::ProxySliderStyle()
    : QProxyStyle(static_cast<QStyle*>(nullptr))
{
}

int ProxySliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
