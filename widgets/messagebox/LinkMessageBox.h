#pragma once

#include "widgets/messagebox/VexaMessageBox.h"

// A one-button message box whose text is rich text this program assembled
// from escaped parts (LinkMarkup in Sources/Utils/WebLinks), so that its
// links can be clicked. Plain boxes show outside text literally; only markup
// built that way may go here.
class LinkMessageBox : public VexaMessageBox
{
public:
    // An empty title shows the application's name.
    LinkMessageBox(const QString& title, const QString& safeMarkup, QWidget* parent = nullptr);
};
