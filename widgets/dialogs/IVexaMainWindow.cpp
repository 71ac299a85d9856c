/*
 * Puts off the main window's scaling until shortly after its first show. showEvent runs the
 * ShowEvent hook each time but starts the timer once; OnShow then scales, repaints, activates the
 * window and calls AfterShow last.
 */
#include "widgets/dialogs/IVexaMainWindow.h"

#include "widgets/style/StyleSheets.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QLayout>
#include <QShowEvent>

namespace {

const int kFirstShowDelayMs = 10;

void FixLayoutSpacing(QWidget* widget)
{
    if (QLayout* layout = widget->layout()) {
        // Not a no-op: setting the values read back stores them in the layout, which no longer
        // asks the style.
        layout->setContentsMargins(layout->contentsMargins());
        layout->setSpacing(layout->spacing());
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType())
            FixLayoutSpacing(static_cast<QWidget*>(child));
    }
}

} // namespace

IVexaMainWindow::IVexaMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowState(Qt::WindowMaximized);
    connect(&m_timer, SIGNAL(timeout()), this, SLOT(OnShow()));
}

void IVexaMainWindow::ShowEvent(QShowEvent*)
{
}

void IVexaMainWindow::ApplyScaling()
{
}

void IVexaMainWindow::AfterShow()
{
}

void IVexaMainWindow::showEvent(QShowEvent* event)
{
    ShowEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        m_timer.start(kFirstShowDelayMs);
    }
}

void IVexaMainWindow::OnShow()
{
    // The timer repeats by default, so without this stop the pass would run again every 10 ms.
    m_timer.stop();
    ApplyMainWindowScaling(this);
    repaint();
    activateWindow();
    AfterShow();
}

void ApplyMainWindowScaling(IVexaMainWindow* window)
{
    if (!window)
        return;
    FixLayoutSpacing(window);
    window->ApplyScaling();
    // Appended, so the window's own rules, including those set by ApplyScaling, are kept.
    window->setStyleSheet(window->styleSheet() + NormalFontSizeStyleSheet() +
                          QStringLiteral("QToolButton {icon-size: %1px;}").arg(Settings::Sizes().IconSize) +
                          PushButtonStyleSheet(true));
}
