#pragma once

#include <QTimer>
#include <QWebEngineView>

class QCloseEvent;
class QShowEvent;

// An application-modal web page window. It is built fully transparent and
// becomes visible 100 ms after its first show, fitted to three quarters of
// the available screen area and centred on the whole screen. Closing it
// (by the user or its owner) emits closeWebView. GUI thread only.
class VexaWebView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit VexaWebView(QWidget* parent = nullptr);
    ~VexaWebView() override;

    // Called at every show, before the first-show timer is considered.
    virtual void ShowEvent(QShowEvent* event);
    // Called by OnShow before the window is fitted.
    virtual void BeforeFit();
    // Three quarters of the default screen's available area, same centre.
    virtual void FitToScreen();

signals:
    void closeWebView();

public slots:
    // The delayed first-show step: fit, centre, activate, make opaque. Runs
    // once: it stops its timer.
    void OnShow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    bool m_firstShow = true;
};
