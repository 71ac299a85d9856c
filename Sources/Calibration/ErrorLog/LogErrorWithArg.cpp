/*
 * Puts a translated prefix and a translated message, with its placeholder filled in, into one line
 * for the log hub.
 */
#include "Sources/Calibration/ErrorLog/LogErrorWithArg.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QString>

void LogErrorWithArg(const QString& message, const BiString& argument)
{
    // Translated once, on the first call; a later language change does not reach it.
    static const QString prefix = TranslatorError::Tr(QStringLiteral("ERROR"));
    const QString text = argument.IsEmpty() ? QString() : QString::fromUtf8(argument.CStr());
    QString translated = TranslatorError::Tr(message);
    if (translated.contains(QStringLiteral("%1")))
        translated.replace(QStringLiteral("%1"), text);
    else
        translated.replace(QStringLiteral("%s"), text);
    LogHub::Log(prefix + QStringLiteral(": ") + translated, true);
}
