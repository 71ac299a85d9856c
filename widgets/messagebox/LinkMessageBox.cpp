#include "widgets/messagebox/LinkMessageBox.h"

#include <QTextBrowser>

LinkMessageBox::LinkMessageBox(const QString& title, const QString& safeMarkup, QWidget* parent)
    : VexaMessageBox(title, safeMarkup, parent)
{
    // The base shows a text that is not a catalogue entry as plain text.
    m_form.textBrowser->setHtml(safeMarkup);
}
