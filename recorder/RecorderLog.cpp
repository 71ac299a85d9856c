#include "recorder/RecorderLog.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QString>

namespace {

// Replaces the first "%d" (or any first placeholder) with the number.
QString FillFirst(const QString& text, int number)
{
    const int at = text.indexOf(QLatin1Char('%'));
    if (at < 0 || at + 1 >= text.size())
        return text;
    return text.left(at) + QString::number(number) + text.mid(at + 2);
}

} // namespace

void LogTranslatedErrorArg(const char* message, int number)
{
    if (!message)
        return;
    const QString prefix = TranslatorError::Tr(QStringLiteral("ERROR"));
    const QString text = TranslatorError::Tr(QString::fromUtf8(message));
    LogHub::Log(prefix + QStringLiteral(": ") + FillFirst(text, number), true);
}

void LogWithNumber(const char* message, int level, int number)
{
    if (!message)
        return;
    LogHub::Log(FillFirst(QString::fromUtf8(message), number), level != 0);
}

void LogFormat(const char* format, const char* first, const char* second)
{
    if (!format)
        return;
    // The values are handed to %s placeholders only; any other directive in
    // a caller's format is left as text rather than read from the stack.
    QString text = QString::fromUtf8(format);
    for (const char* value : {first, second}) {
        const int at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::fromUtf8(value ? value : ""));
    }
    LogHub::Log(text, false);
}
