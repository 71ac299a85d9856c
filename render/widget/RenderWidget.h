#pragma once

#include "render/core/IRenderWidget.h"

#include <QObject>

class QVBoxLayout;

namespace VexaRender {

class IRenderManager;
class RenderSurface;
class RenderWindow;

// The render widget screens embed: it hosts the render window, which shows
// the render surface's frames and takes the view's input. Once it has been
// shown, rendering stops while the system sleeps (logind's PrepareForSleep
// on the system bus).
class RenderWidget : public IRenderWidget
{
    Q_OBJECT

public:
    // Neither is owned; the manager outlives the widget, and takes the
    // surface away (ForgetSurface) before the surface goes.
    RenderWidget(IRenderManager* manager, RenderSurface* surface);
    ~RenderWidget() override;

    void SetEventHandler(std::weak_ptr<IEventHandler> handler) override;
    QPoint ToDevicePixels(const QPoint& point) const override;
    QPoint ToLogicalPixels(const QPoint& point) const override;
    QPointF ToDevicePixels(const QPointF& point) const override;
    QSize GetPixelSize() const override;
    int GetContentOffsetX() const override { return m_contentOffsetX; }
    void SetContentOffsetX(int offset) override { m_contentOffsetX = offset; }

    // Repaints the window with the surface's latest frame.
    void Update();
    QSize sizeHint() const override { return QSize(128, 128); }

    RenderWindow* Window() const { return m_window; }
    void ForgetSurface();

public slots:
    // true: the system is about to sleep, rendering stops; false: it woke
    // up, rendering starts again (with the frame clock restarted).
    void OnPrepareForSleep(bool sleeping);

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void WatchSystemSleep();

    IRenderManager* m_manager;
    RenderWindow* m_window = nullptr;
    QWidget* m_container = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_contentOffsetX = 0;
    bool m_askedForSleep = false;
    bool m_watchingSleep = false;
};

} // namespace VexaRender
