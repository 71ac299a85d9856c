/*
 * Sizes a dialog around the widget of a scroll area. VexaDialog::showEvent calls ShowEvent and
 * then FitToScreen, which measures the dialog afresh, fits the width before the height and freezes
 * the result. Both fitting steps do nothing until SetScrollArea has stored an area that holds a
 * widget.
 */
#include "widgets/dialogs/IVexaDialogScrollArea.h"

#include "widgets/dialogs/ScreenGeometry.h"
#include "widgets/icons/FocusRects.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

const int kHeightStep = 5;

} // namespace

IVexaDialogScrollArea::IVexaDialogScrollArea(QWidget* parent, Qt::WindowFlags flags)
    : VexaDialog(parent, flags)
{
}

void IVexaDialogScrollArea::SetDefaultTitle()
{
}

void IVexaDialogScrollArea::ShowEvent(QShowEvent*)
{
}

void IVexaDialogScrollArea::SetScrollArea(QScrollArea* area)
{
    m_scrollArea = area;
    if (!area)
        return;
    area->setWidgetResizable(true);
    // The area must already hold its widget and sit inside this dialog: LayOutContent then leaves
    // the widget in place, but otherwise would make it a direct child of the dialog.
    VexaDialog::SetContent(area->widget());
    DisableFocusRects(area->widget());
}

bool IVexaDialogScrollArea::HasScrollContent() const
{
    return m_scrollArea && m_scrollArea->widget();
}

void IVexaDialogScrollArea::FitToScreen()
{
    const QRect area = FitArea();
    // Lifts the fixed size left by the previous show, which would hold adjustSize to the old size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    const QSize preferred = PreferredSize();
    if (preferred.isValid() && !preferred.isEmpty())
        setMinimumSize(LimitedPreferredSize(preferred, area, WidthFraction(), HeightFraction()));
    adjustSize();
    FitWidth();
    FitHeight();
    setFixedSize(size());
}

void IVexaDialogScrollArea::FitWidth()
{
    if (!HasScrollContent())
        return;
    QWidget* content = m_scrollArea->widget();
    adjustSize();
    content->adjustSize();
    const int limit = static_cast<int>(static_cast<float>(FitArea().width()) * WidthFraction());
    int width = std::min(content->width(), limit);
    m_scrollArea->viewport()->setFixedWidth(width);
    setFixedWidth(width);
    // The vertical bar takes width from the content and so can force the horizontal one. With
    // content 600, a bar of 17 and a limit of 800, the width becomes 617.
    if (m_scrollArea->verticalScrollBar()->isVisible() && m_scrollArea->horizontalScrollBar()->isVisible()) {
        width += m_scrollArea->verticalScrollBar()->width();
        m_scrollArea->viewport()->setFixedWidth(std::min(limit, width));
        setFixedWidth(width);
    }
}

void IVexaDialogScrollArea::FitHeight()
{
    if (!HasScrollContent())
        return;
    QWidget* content = m_scrollArea->widget();
    adjustSize();
    content->adjustSize();
    const int limit = static_cast<int>(static_cast<float>(FitArea().height()) * HeightFraction());
    int height = content->height();
    const QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    if (!vertical->isVisible() && height <= limit) {
        setFixedHeight(height);
        return;
    }
    // The last step may overshoot, hence the minimum below: from 698 with a limit of 700, one step
    // gives 703, which is cut to 700.
    while (vertical->isVisible() && height < limit) {
        height += kHeightStep;
        setFixedHeight(height);
    }
    setFixedHeight(std::min(height, limit));
    adjustSize();
}
