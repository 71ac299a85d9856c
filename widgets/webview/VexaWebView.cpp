#include "widgets/webview/VexaWebView.h"

#include "widgets/webview/WebViewGeometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShowEvent>

namespace {

constexpr int kFirstShowDelayMs = 100;

} // namespace

VexaWebView::VexaWebView(QWidget* parent)
    : QWebEngineView(parent)
    , m_timer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(parent ? parent->windowTitle() : QStringLiteral(" "));
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
    // Invisible until OnShow has sized and placed it, so the user never
    // sees the window jump.
    setWindowOpacity(0.0);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(OnShow()));
}

VexaWebView::~VexaWebView() = default;

void VexaWebView::ShowEvent(QShowEvent*) {}

void VexaWebView::BeforeFit() {}

void VexaWebView::FitToScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(webviewgeometry::FitToAvailable(geometry(), screen->availableGeometry().size()));
}

void VexaWebView::OnShow()
{
    m_timer->stop();
    BeforeFit();
    repaint();
    FitToScreen();
    repaint();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint corner = webviewgeometry::CentreOnScreen(screen->geometry().size(), size());
        setGeometry(corner.x(), corner.y(), width(), height());
    }
    activateWindow();
    setWindowOpacity(1.0);
}

void VexaWebView::showEvent(QShowEvent* event)
{
    ShowEvent(event);
    if (m_firstShow) {
        m_timer->start(kFirstShowDelayMs);
        m_firstShow = false;
    }
    QWebEngineView::showEvent(event);
}

void VexaWebView::closeEvent(QCloseEvent* event)
{
    emit closeWebView();
    event->accept();
    QWebEngineView::closeEvent(event);
}
