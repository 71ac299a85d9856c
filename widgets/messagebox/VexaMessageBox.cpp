/*
 * Passes title and text key straight to the base box; the shorter constructor supplies an empty
 * title.
 */
#include "widgets/messagebox/VexaMessageBox.h"

VexaMessageBox::VexaMessageBox(QString title, QString textKey, QWidget* parent)
    : BasicStyledMessageBox(std::move(title), std::move(textKey), parent)
{
}

VexaMessageBox::VexaMessageBox(QString textKey, QWidget* parent)
    : BasicStyledMessageBox(QString(), std::move(textKey), parent)
{
}
