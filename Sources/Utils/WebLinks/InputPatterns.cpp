#include "Sources/Utils/WebLinks/InputPatterns.h"

#include <QRegularExpression>

QString DateFieldFormat()
{
    return QStringLiteral("yyyy.M.d");
}

QString EmailPattern()
{
    // Case-insensitive inside the pattern itself, so every user of the text
    // (input fields, form validation) applies the same rule.
    return QStringLiteral(R"re((?i)^[a-z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?)+$)re");
}

QString FileNamePattern()
{
    // The backslash and the control characters are refused as well: both
    // are refused by Windows, and a backslash would turn a name into a path
    // there.
    return QStringLiteral(R"re([^<>:"/\\|?*\x{0}-\x{1F}]+)re");
}

QString AnyTextPattern()
{
    return QStringLiteral("(.)*");
}

QString NameValidationPattern()
{
    return QStringLiteral(R"re(^[a-zA-Z0-9._\-\s]{%1,%2}$)re");
}

QString PlainNameWithHyphenPattern()
{
    return QStringLiteral("^[a-zA-Z0-9-._]{%1,%2}$");
}

QString PlainNamePattern()
{
    return QStringLiteral("^[a-zA-Z0-9._]{%1,%2}$");
}

QString UrlPattern()
{
    return QStringLiteral("^(?:http(s)?://).+");
}

QString FillLengthLimits(const QString& pattern, int minimum, int maximum)
{
    return pattern.arg(QString::number(minimum), QString::number(maximum));
}

bool MatchesWholeText(const QString& pattern, const QString& text)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.isValid() && expression.match(text).hasMatch();
}
