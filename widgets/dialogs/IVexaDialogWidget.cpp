/*
 * Measures a dialog around its single content widget at each show and fixes the size found, so the
 * user cannot resize it.
 */
#include "widgets/dialogs/IVexaDialogWidget.h"

#include "widgets/dialogs/ScreenGeometry.h"
#include "widgets/icons/FocusRects.h"

#include <algorithm>

IVexaDialogWidget::IVexaDialogWidget(QWidget* parent, Qt::WindowFlags flags)
    : VexaDialog(parent, flags)
{
}

void IVexaDialogWidget::FitToScreen()
{
    // Start from no limits so the content's own size is measured afresh at
    // every show.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    const QRect area = FitArea();
    const QSize preferred = PreferredSize();
    if (preferred.isValid() && !preferred.isEmpty())
        setMinimumSize(LimitedPreferredSize(preferred, area, WidthFraction(), HeightFraction()));
    adjustSize();
    const QSize hint = sizeHint();
    // adjustSize keeps a top-level window within two thirds of the screen, so the hint can be
    // larger: hint 900 and width 800 give 900.
    setFixedSize(std::max(hint.width(), width()), std::max(hint.height(), height()));
}

void IVexaDialogWidget::SetContent(QWidget* content)
{
    m_contentWidget = content;
    VexaDialog::SetContent(content);
    DisableFocusRects(content);
}

void IVexaDialogWidget::ShowEvent(QShowEvent*)
{
}
