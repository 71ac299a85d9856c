#include "viewmodes/modes/ModePrototype.h"

#include "GUI/ui/RevidovuzClass.h"
#include "viewmodes/host/IMainWindowForm.h"

#include <QFrame>
#include <QLayout>
#include <QScrollArea>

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
    if (form->leftScroll && form->leftScroll->isVisible())
        return {form->frame->width() - form->leftScroll->width(), area->height()};
    return {form->frame->width(), area->height()};
}

} // namespace modedetail
