#include "viewmodes/modes/ModePrototype.h"

#include "GUI/ui/RevidovuzClass.h"
#include "viewmodes/host/IMainWindowForm.h"

#include <QFrame>
#include <QLayout>
#include <QScrollArea>

#include <algorithm>

namespace modedetail {

bool IsLayoutPage(int page)
{
    return page == 16 || page == 17 || page == 18 || page == 19 || page == 24;
}

void MoveIntoPageLayout(QStackedWidget* stack, QMdiArea* area, QWidget* widget)
{
    QWidget* page = stack->currentWidget();
    QLayout* layout = page ? page->layout() : nullptr;
    if (!layout)
        return;
    if (area)
        layout->removeWidget(area);
    if (widget) {
        layout->removeWidget(widget);
        layout->addWidget(widget);
    }
}

QSize SubWindowSize(IMainWindowForm* ui, QMdiArea* area)
{
    RevidovuzClass* form = ui->Form();
    const bool rightShown = form && form->rightScroll && form->rightScroll->isVisible();
    if (rightShown || !form || !form->frame)
        return area->size();
    // The layout may not have caught up with a bar just hidden, so the room
    // is reckoned as it will lay it out: the frame's row less its margins,
    // and less the left bar and the gap beside it. A screen wider than that
    // reaches under the bar.
    QLayout* row = form->frame->layout();
    const QMargins margins = row ? row->contentsMargins() : QMargins();
    int width = form->frame->contentsRect().width() - margins.left() - margins.right();
    if (form->leftScroll && form->leftScroll->isVisible())
        width -= form->leftScroll->width() + (row ? std::max(0, row->spacing()) : 0);
    return {std::max(0, width), area->height()};
}
} // namespace modedetail
