#pragma once

#include "widgets/validation/FieldTypes.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

// The rule of each field type, its length limits and its error message.
namespace fieldvalidation {

// (min, max) length of the type; (-1, -1) for a type without limits.
std::pair<int, int> GetFieldLengthLimits(FieldMask type);

// The text a form field holds: a line edit's text, a plain or rich text
// edit's plain text, a combo box's current text; empty for anything else
// (null included).
QString FieldText(const QWidget* widget);

// Checks one type against a text. Rules that apply "if given" pass an empty
// field unless it is required (user names and e-mails are trimmed first, so
// blanks alone count as empty there). today: the date the age rule counts
// from. A value that is not a single known type passes.
bool CheckFieldText(const QString& text, FieldMask type, bool required, const QDate& today);
// The same for a widget's text, counting ages from today's date.
bool CheckField(const QWidget* widget, FieldMask type, bool required);

// The types of a mask in the order they are checked: UploadTitle first,
// then the others by ascending value.
std::vector<FieldMask> TypesInCheckOrder(FieldMask mask);

// The error key of a type ("#UserNameFormatError"), empty for a type that
// never fails; and the key translated with the type's numbers put in.
QString ErrorKey(FieldMask type);
QString ErrorMessage(FieldMask type);

// An e-mail address: local part, "@", dot-separated domain labels; letters
// in either case.
bool IsEmailAddress(const QString& text);

} // namespace fieldvalidation
