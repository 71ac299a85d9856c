#include "Sources/Utils/Languages/ProductTexts.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

QString GetApplicationName()
{
    return TranslatorMessage::Tr(IsRegionalEdition() ? QStringLiteral("#AppNameRu") : QStringLiteral("#AppNameWorld"));
}

QString GetCopyrightText()
{
    return TranslatorMessage::Tr(IsRegionalEdition() ? QStringLiteral("#CopyrightRu")
                                                     : QStringLiteral("#CopyrightWorld"));
}

QString GetVersionText()
{
    return TranslatorMessage::Tr(QStringLiteral("#Version"));
}

QString GetNameVersionSeparator()
{
    return IsRegionalEdition() ? QStringLiteral(". ") : QStringLiteral(" ");
}
