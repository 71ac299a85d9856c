#include "screens/mainwindow/splash/VexaSlogan.h"

#include "widgets/style/StyleSheets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// Outside any namespace, as the resource's registration function is.
static void RegisterSplashResources()
{
    Q_INIT_RESOURCE(splash);
}

namespace {

const int kExposeWaitMs = 2000;

void EnsureSplashResources()
{
    static const bool registered = [] {
        RegisterSplashResources();
        return true;
    }();
    (void)registered;
}

// Start-up keeps the event loop busy right after showing the splash (the
// temporary folder, the main window's construction), so a splash left to
// the loop would never be painted. It waits, within a bound, until the
// window system has mapped the window, then paints it at once.
void PaintNow(QWidget* widget)
{
    QWindow* window = widget->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    widget->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

VexaSlogan& VexaSlogan::Instance()
{
    static VexaSlogan holder;
    return holder;
}

void VexaSlogan::Create()
{
    EnsureSplashResources();
    VexaSlogan& holder = Instance();
    delete holder.m_widget.data();
    holder.m_form = SloganForm();

    auto* widget = new QWidget(nullptr);
    holder.m_form.setupUi(widget);
    widget->setWindowFlags(Qt::SplashScreen);
    widget->setStyleSheet(SloganStyleSheet());

    QIcon logo;
    logo.addFile(QStringLiteral(":/logo/splash"), QSize(), QIcon::Normal, QIcon::Off);
    holder.m_form.logoBtn->setIcon(logo);
    holder.m_form.logoBtn->setIconSize(QSize(174, 26));

    // The splash shows the logo alone.
    holder.m_form.topFrame->hide();
    holder.m_form.label->hide();
    holder.m_form.bottomFrame->hide();
    holder.m_form.logoBtn->setIconSize(QSize(95, 95));
    holder.m_widget = widget;
}

void VexaSlogan::Destroy()
{
    VexaSlogan& holder = Instance();
    delete holder.m_widget.data();
    holder.m_widget = nullptr;
    holder.m_form = SloganForm();
}

void ShowSplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    if (QWidget* widget = holder.m_widget.data()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QRect current = widget->geometry();
            widget->move((area.left() + area.right()) / 2 - current.width() / 2,
                         (area.top() + area.bottom()) / 2 - current.height() / 2);
        }
        widget->show();
        PaintNow(widget);
    }
    holder.m_shown = true;
}

void HideSplash()
{
    VexaSlogan& holder = VexaSlogan::Instance();
    if (QWidget* widget = holder.m_widget.data())
        widget->hide();
    holder.m_shown = false;
}
