#pragma once

#include <QString>

#include <vector>

class QWidget;

// Control characters (U+0000..U+001F, U+007F..U+009F) never belong in a
// title, SKU, tag or description: editing keys taken as text or pasted
// bytes leave them, a field shows them as blank gaps or not at all, and
// the cloud would store them unseen. The one check every form that sends
// or saves such texts makes. Line breaks and tabs are text in a multi-line
// field (a description) and stay there; in a single line they and the
// other blank controls (a pasted line, a copied cell) become spaces.
namespace fieldvalidation {

enum class TextLines
{
    Single,
    Multiple,
};

bool HoldsControlCharacters(const QString& text, TextLines lines = TextLines::Single);
// Whether cleaning takes characters out, not only blanks to spaces.
bool CleaningRemovesCharacters(const QString& text, TextLines lines = TextLines::Single);
QString WithoutControlCharacters(const QString& text, TextLines lines = TextLines::Single);

// Cleans each field (a line edit, plain or rich text edit, or editable
// combo box; a multi-line edit keeps its line breaks and tabs) and answers
// whether characters were taken out, so that the form sends nothing the
// user has not seen. Unless quiet, that is told in a message box that
// waits for the user.
bool RemoveControlCharacters(const std::vector<QWidget*>& fields, bool quiet);
// The message box telling that such characters were removed.
void ReportControlCharactersRemoved();

} // namespace fieldvalidation
