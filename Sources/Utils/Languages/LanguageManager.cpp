#include "Sources/Utils/Languages/LanguageManager.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QLocale>

namespace {

const QString kLocaleKey = QStringLiteral("Locale");

} // namespace

LanguageManager* LanguageManager::Instance()
{
    static LanguageManager instance;
    return &instance;
}

bool LanguageManager::SetLanguage(const QString& code, bool save)
{
    if (code.isEmpty())
        return false;
    Translator* translator = Translator::Instance();
    if (!translator->SetLanguage(code)) {
        LogHub::Log(QStringLiteral("Changing language to %1 failed. Current language: %2")
                        .arg(code, translator->CurrentLanguage()),
                    false);
        return false;
    }
    if (save) {
        UserSettings::Instance()->SetValue(kLocaleKey, code);
        LogHub::Log(QStringLiteral("Language is changed. Current language: ") + code, false);
    }
    return true;
}

QString LanguageManager::LanguageOfLocaleName(const QString& localeName)
{
    const int underscore = localeName.lastIndexOf(QLatin1Char('_'));
    return underscore < 0 ? localeName : localeName.left(underscore);
}

QString LanguageManager::SystemLanguage()
{
    return LanguageOfLocaleName(QLocale::system().name());
}

QString LanguageManager::DefaultLanguageFor(bool regionalEdition, const QString& systemLanguage)
{
    if (!regionalEdition && systemLanguage.compare(RegionalDefaultLanguage(), Qt::CaseInsensitive) == 0)
        return RegionalDefaultLanguage();
    // "C" and "POSIX" (the default of many Linux machines) name no language:
    // the world edition speaks English there.
    if (!regionalEdition && IsNoLanguage(systemLanguage))
        return WorldFallbackLanguage();
    return systemLanguage;
}

bool LanguageManager::IsNoLanguage(const QString& systemLanguage)
{
    return systemLanguage.isEmpty() || systemLanguage == QLatin1String("C")
        || systemLanguage.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0;
}

QString LanguageManager::DefaultLanguage()
{
    return DefaultLanguageFor(IsRegionalEdition(), SystemLanguage());
}

bool LanguageManager::IsRegionalLanguage()
{
    return !IsRegionalEdition()
        && SystemLanguage().compare(RegionalDefaultLanguage(), Qt::CaseInsensitive) == 0;
}

bool LanguageManager::ApplyDefaultLanguage()
{
    return SetLanguage(RegionalDefaultLanguage(), true);
}

bool LanguageManager::ApplyStartupLanguage(bool regionalEdition)
{
    // Nothing is stored here: "Locale" holds what the user chose, and a
    // language stored at start would be taken for a choice at the next one.
    if (regionalEdition)
        return SetLanguage(RegionalDefaultLanguage(), false);
    QString code = UserSettings::Instance()->GetString(kLocaleKey, QString());
    if (code.isEmpty())
        code = DefaultLanguageFor(regionalEdition, SystemLanguage());
    return SetLanguage(code, false) || ApplyWorldFallbackLanguage(code) ||
           SetLanguage(RegionalDefaultLanguage(), false);
}

bool LanguageManager::ApplyWorldFallbackLanguage(const QString& failedCode)
{
    // A language without a catalogue falls back to English, unsaved, so that
    // the system's language is asked again at the next start; Russian only
    // when even English cannot be loaded.
    if (failedCode.compare(WorldFallbackLanguage(), Qt::CaseInsensitive) == 0)
        return false;
    return SetLanguage(WorldFallbackLanguage(), false);
}
