#include "render/widget/RenderWidget.h"

#include "render/core/IRenderManager.h"
#include "render/widget/RenderWindow.h"

#include <QEvent>
#include <QVBoxLayout>

#ifdef VELMORA_HAVE_QTDBUS
#include <QDBusConnection>
#endif

namespace VexaRender {

RenderWidget::RenderWidget(IRenderManager* manager, RenderSurface* surface)
    : m_manager(manager)
{
    setAttribute(Qt::WA_MouseTracking);
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_window = new RenderWindow(manager, surface);
    m_container = QWidget::createWindowContainer(m_window);
    m_layout->addWidget(m_container);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setLayout(m_layout);
}

RenderWidget::~RenderWidget()
{
#ifdef VELMORA_HAVE_QTDBUS
    if (m_watchingSleep)
        QDBusConnection::systemBus().disconnect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
            SLOT(OnPrepareForSleep(bool)));
#endif
    m_layout->removeWidget(m_container);
    // The window first, while its native surface exists: it frees its GL
    // objects in its own context. The container forgets it then.
    delete m_window;
    m_window = nullptr;
    delete m_container;
}

void RenderWidget::SetEventHandler(std::weak_ptr<IEventHandler> handler)
{
    m_window->Renderer()->SetEventHandler(std::move(handler));
}

QPoint RenderWidget::ToDevicePixels(const QPoint& point) const
{
    return ScaleToDevice(point, devicePixelRatioF());
}

QPoint RenderWidget::ToLogicalPixels(const QPoint& point) const
{
    return ScaleToLogical(point, devicePixelRatioF());
}

QPointF RenderWidget::ToDevicePixels(const QPointF& point) const
{
    return point * devicePixelRatioF();
}

QSize RenderWidget::GetPixelSize() const
{
    return ScaleToDevice(size(), devicePixelRatioF());
}

void RenderWidget::Update()
{
    m_window->update();
    update();
}

void RenderWidget::OnPrepareForSleep(bool sleeping)
{
    if (!m_manager)
        return;
    if (sleeping)
        m_manager->StopRendering();
    else
        m_manager->StartRendering();
}

void RenderWidget::showEvent(QShowEvent* e)
{
    WatchSystemSleep();
    IRenderWidget::showEvent(e);
}

void RenderWidget::WatchSystemSleep()
{
#ifdef VELMORA_HAVE_QTDBUS
    // Asked once, on the first show: the bus connection runs a thread of
    // Qt's for the rest of the process, which a process that only renders
    // offscreen (the benches, a texturing without a screen) does not need.
    // Where there is no system bus (containers, tests) nothing connects and
    // rendering simply never pauses.
    if (m_askedForSleep)
        return;
    m_askedForSleep = true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        m_watchingSleep = bus.connect(QStringLiteral("org.freedesktop.login1"),
                                      QStringLiteral("/org/freedesktop/login1"),
                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                      QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
#endif
}

void RenderWidget::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        m_window->SetInputEnabled(isEnabled());
    IRenderWidget::changeEvent(e);
}

void RenderWidget::ForgetSurface()
{
    if (m_window)
        m_window->ForgetSurface();
}

} // namespace VexaRender
