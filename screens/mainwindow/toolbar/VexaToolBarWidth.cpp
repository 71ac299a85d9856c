#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kQtMaximumWidth = 16777215;
// Room beside a button's text, and for a horizontal scroll bar.
constexpr int kTextMargin = 20;

void LiftFixedWidth(QScrollArea& area)
{
    area.setMaximumWidth(kQtMaximumWidth);
    area.setMinimumWidth(0);
    area.adjustSize();
}

} // namespace

bool VexaToolBar::IsMeasuredButton(const QString& objectName)
{
    static const char* const kUnmeasured[] = {"btnSaveCutParams", "btnCustomUpload", "btnExternalCamera",
                                              "btnImportObj"};
    for (const char* name : kUnmeasured)
        if (objectName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    return !objectName.contains(QLatin1String("turntable"), Qt::CaseInsensitive);
}

void VexaToolBar::UnfixWidth()
{
    if (QScrollArea* area = m_scrollArea.data())
        LiftFixedWidth(*area);
}

void VexaToolBar::FitWidth(int minimumWidth)
{
    QScrollArea* area = m_scrollArea.data();
    if (!area)
        return;
    LiftFixedWidth(*area);

    int contentWidth = 0;
    int textWidth = 0;
    if (QWidget* content = area->widget()) {
        content->adjustSize();
        contentWidth = content->width();
        if (area->horizontalScrollBar()->isVisible())
            contentWidth += kTextMargin;
        // Hidden buttons count: the bar must fit whichever of them shows.
        const QFontMetrics metrics(content->font());
        for (const QToolButton* button : content->findChildren<QToolButton*>())
            if (IsMeasuredButton(button->objectName()))
                textWidth = std::max(textWidth, metrics.horizontalAdvance(button->text()) + kTextMargin);
    }

    int width = textWidth > 0 ? textWidth : contentWidth;
    if (minimumWidth > 0 && minimumWidth > width)
        width = minimumWidth;
    // The vertical scroll bar's width whether it shows or not; a bar never
    // laid out still has its default geometry, so its extent is asked.
    width += area->verticalScrollBar()->sizeHint().width();
    area->setFixedWidth(width);
    m_width = width;
}
