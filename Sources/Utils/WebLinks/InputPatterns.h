#pragma once

#include <QString>

// The texts input fields are validated with. Each pattern function returns
// the text of one regular expression; an input field accepts a value when
// the expression matches the whole value (as QRegularExpressionValidator
// does). The length-limited patterns carry %1 and %2 for the minimum and the
// maximum length: fill them with FillLengthLimits. No state; any thread.

// The format date fields are parsed with (QDate::fromString).
QString DateFieldFormat();

// E-mail addresses, letters in either case (form validation uses the same
// rule).
QString EmailPattern();

// Names of saved models and containers: no character that Windows refuses
// in a file name (<>:"/\|?* and the control characters).
QString FileNamePattern();

// Any single line of text, also an empty one (order forms).
QString AnyTextPattern();

// Names and SKUs: ASCII letters, digits, ".", "_", "-" and white space;
// %1..%2 characters.
QString NameValidationPattern();

// ASCII letters, digits, "-", "." and "_"; %1..%2 characters.
QString PlainNameWithHyphenPattern();

// ASCII letters, digits, "." and "_"; %1..%2 characters.
QString PlainNamePattern();

// Web addresses beginning with "http://" or "https://".
QString UrlPattern();

// The pattern with %1 and %2 filled by the minimum and the maximum length in
// one pass.
QString FillLengthLimits(const QString& pattern, int minimum, int maximum);

// Whether the pattern matches the whole text, as an input field checks it.
// False for a pattern that is not a valid expression.
bool MatchesWholeText(const QString& pattern, const QString& text);
