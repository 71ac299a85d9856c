#include "Sources/Utils/LogHub/LogErrorWithArg.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QString>

namespace {

QString ArgumentText(const char* argument)
{
    return argument ? QString::fromUtf8(argument) : QString();
}

} // namespace

void LogErrorWithArg(const QString& message, const char* argument)
{
    static const QString prefix = TranslatorError::Tr(QStringLiteral("ERROR"));
    QString translated = TranslatorError::Tr(message);
    // Only the first placeholder takes the argument; a "%s" inside the
    // argument itself is never expanded again.
    const int at = translated.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        translated.replace(at, 2, ArgumentText(argument));
    LogHub::Log(prefix + QStringLiteral(": ") + translated, true);
}

void LogWithArg(const QString& message, bool showToUser, const char* argument)
{
    LogHub::Log(message.arg(ArgumentText(argument)), showToUser);
}
