#pragma once

class QString;

// Shows a log line flagged as an error in a modal, stay-on-top "ERROR" box
// and returns when the operator has closed it, through the installed
// operator prompt (not shown while none is installed). GUI thread.
void ShowErrorLineBox(const QString& text);
