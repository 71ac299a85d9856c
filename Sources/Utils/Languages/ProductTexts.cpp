#include "Sources/Utils/Languages/ProductTexts.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

QString GetApplicationName()
{
    return TranslatorMessage::Tr(IsRegionalEdition() ? QStringLiteral("#AppNameRu") : QStringLiteral("#AppNameWorld"));
}

QString GetPlainApplicationName()
{
    // Before the language is applied no catalogue answers and the key would
    // come back as it is; the log and error reports read the name then.
    const QString name = GetApplicationName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
        return QStringLiteral("Revidovuz Studio");
    return name;
}

QString GetCopyrightText()
{
    return TranslatorMessage::Tr(IsRegionalEdition() ? QStringLiteral("#CopyrightRu")
                                                     : QStringLiteral("#CopyrightWorld"));
}

QString GetVersionLabel()
{
    return TranslatorMessage::Tr(QStringLiteral("#Version"));
}

QString GetVersionSeparator(bool regional)
{
    return regional ? QStringLiteral(". ") : QStringLiteral(" ");
}
