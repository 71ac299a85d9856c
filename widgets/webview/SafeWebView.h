#pragma once

#include "widgets/webview/VexaWebView.h"

// A web view that pauses the program's 3D rendering from its first show
// until it is destroyed (not merely hidden), so that the web engine and the
// render widget never draw at the same time. GUI thread only.
class SafeWebView : public VexaWebView
{
    Q_OBJECT

public:
    explicit SafeWebView(QWidget* parent = nullptr);
    ~SafeWebView() override;

protected:
    void showEvent(QShowEvent* event) override;
};
