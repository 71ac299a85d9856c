#include "screens/mainwindow/toolbar/ToolBarHeightFit.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace {

// The spacing a layout was built with, kept on the layout itself.
const char* const kBuiltSpacing = "velmoraBuiltSpacing";

// The tool bars' pictures are 32 px: room down to that changes no picture.
constexpr int kPictureSize = 32;

} // namespace

ToolBarHeightFit::ToolBarHeightFit(QScrollArea* area, int iconSize)
    : QObject(area)
    , m_area(area)
    , m_iconSize(iconSize)
{
    if (!area)
        return;
    m_viewport = area->viewport();
    m_viewport->installEventFilter(this);
    m_content = area->widget();
    if (m_content)
        m_content->installEventFilter(this);
}

ToolBarHeightFit::~ToolBarHeightFit() = default;

bool ToolBarHeightFit::eventFilter(QObject* watched, QEvent* event)
{
    // The watched widgets are told of their children's end too, while the
    // area is being destroyed and is no scroll area any more: the area is
    // not looked at here, only the event's type and the widgets watched.
    const QEvent::Type type = event->type();
    if (!m_fitting && ((type == QEvent::LayoutRequest && watched == m_content) ||
                       (type == QEvent::Resize && watched == m_viewport)))
        Schedule();
    return false;
}

void ToolBarHeightFit::Schedule()
{
    // Shown and hidden bars arrive one by one: one fit once they are all in.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        Fit();
    });
}

void ToolBarHeightFit::Fit()
{
    QWidget* content = m_area ? m_area->widget() : nullptr;
    if (!content || !content->layout())
        return;
    // The bars as built first; then less spacing, then less room for the
    // icons than their pictures take, until the bars fit.
    const Compactness steps[] = {{-1, m_iconSize},
                                 {-1, std::min(m_iconSize, kPictureSize)},
                                 {6, std::min(m_iconSize, kPictureSize)},
                                 {4, std::min(m_iconSize, 28)},
                                 {2, std::min(m_iconSize, 24)},
                                 {0, std::min(m_iconSize, 20)}};
    const int room = m_area->maximumViewportSize().height();
    m_fitting = true;
    int chosen = 0;
    for (; chosen < int(std::size(steps)); ++chosen) {
        Apply(steps[chosen]);
        if (NeededHeight() <= room)
            break;
    }
    m_step = std::min(chosen, int(std::size(steps)) - 1);
    // The layout requests of these changes are taken now, so that they do
    // not start another fit.
    QCoreApplication::sendPostedEvents(content, QEvent::LayoutRequest);
    m_fitting = false;
}

void ToolBarHeightFit::Apply(const Compactness& compactness)
{
    QWidget* content = m_area->widget();
    QList<QBoxLayout*> layouts = content->findChildren<QBoxLayout*>();
    for (QBoxLayout* layout : layouts) {
        if (!layout->property(kBuiltSpacing).isValid())
            layout->setProperty(kBuiltSpacing, layout->spacing());
        const int built = layout->property(kBuiltSpacing).toInt();
        if (built < 0)
            continue;
        const int spacing = compactness.spacing < 0 ? built : std::min(built, compactness.spacing);
        // Setting a spacing invalidates the layout even when it is the same.
        if (layout->spacing() != spacing)
            layout->setSpacing(spacing);
    }
    for (QToolButton* button : content->findChildren<QToolButton*>()) {
        if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !button->icon().isNull())
            button->setIconSize(QSize(compactness.icon, compactness.icon));
    }
}

int ToolBarHeightFit::NeededHeight() const
{
    // Size hints are cached along the tree until the next layout pass; they
    // are measured anew from the buttons up.
    QWidget* content = m_area->widget();
    const QList<QWidget*> widgets = content->findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        (*it)->updateGeometry();
    for (QLayout* layout : content->findChildren<QLayout*>())
        layout->invalidate();
    content->layout()->invalidate();
    return content->minimumSizeHint().height();
}
