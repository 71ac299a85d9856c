#pragma once

#include <QProxyStyle>

// Wraps the application style so that a left click on a slider's groove
// moves the handle straight to the click instead of paging.
class ProxySliderStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ProxySliderStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
