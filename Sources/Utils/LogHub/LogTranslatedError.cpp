#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QString>

void LogTranslatedError(const QString& message)
{
    static const QString prefix = TranslatorError::Tr(QStringLiteral("ERROR"));
    LogHub::Log(prefix + QStringLiteral(": ") + TranslatorError::Tr(message), true);
}
