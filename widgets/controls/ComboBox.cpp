/*
 * Signals before opening the popup, so directly connected receivers finish changing the items
 * first.
 */
#include "widgets/controls/ComboBox.h"

namespace vexawidgets {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void ComboBox::showPopup()
{
    emit AboutToShowPopup();
    QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
}

} // namespace vexawidgets
