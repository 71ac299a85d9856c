#pragma once

#include "Sources/Utils/Languages/Edition.h"

#include <QObject>
#include <QString>

class QComboBox;

// Decides which language the program shows, applies it through the
// Translator and remembers the user's choice in the user setting "Locale".
// Holds no state of its own. GUI thread only.
class LanguageManager : public QObject
{
public:
    static LanguageManager* Instance();

    // Applies the code. With save, a success stores it under "Locale" and
    // logs "Language is changed. Current language: <code>". A failure logs
    // "Changing language to <code> failed. Current language: <current>" and
    // leaves the language in force. An empty code answers false silently.
    bool SetLanguage(const QString& code, bool save);

    // The language part of the system locale's name ("ru_RU" gives "ru").
    static QString SystemLanguage();
    // A locale name cut before its last "_"; a name without "_" whole.
    static QString LanguageOfLocaleName(const QString& localeName);
    // The code to use when the user has chosen none: the regional default
    // for the world edition on a Russian system, English for the world
    // edition where the system names no language (IsNoLanguage), else the
    // system language.
    static QString DefaultLanguage();
    static QString DefaultLanguageFor(bool regionalEdition, const QString& systemLanguage);
    // Empty, "C" or "POSIX": a system locale that names no language.
    static bool IsNoLanguage(const QString& systemLanguage);
    // True when the world edition runs on a Russian system.
    static bool IsRegionalLanguage();

    // SetLanguage of the regional default language, saved.
    bool ApplyDefaultLanguage();
    // The world edition's fallback when failedCode could not be applied:
    // English, unsaved; false (nothing tried) when failedCode is English.
    bool ApplyWorldFallbackLanguage(const QString& failedCode);
    // The start-up choice, stored in neither edition: the regional edition
    // applies the regional default; the world edition applies "Locale" (or
    // the default language), falls back to ApplyWorldFallbackLanguage and,
    // when even that fails, to the regional default.
    bool ApplyStartupLanguage(bool regionalEdition = IsRegionalEdition());

    // Language combo boxes, called in this order whenever a screen shows one;
    // defined in Utils_LanguageWidgets. Fill lists every available catalogue
    // (native name, capitalised; English name for "en" and "es"; the code as
    // item data). Select picks the saved language, or the edition's default
    // when none is saved, and applies it, without the box's signals reaching
    // the screen; it stores the code (in its catalogue's spelling) only over
    // a choice already saved, so nothing is stored until the user chooses.
    // Null boxes are ignored.
    void FillLanguageCombo(QComboBox* box);
    void SelectComboLanguage(QComboBox* box, bool regionalEdition = IsRegionalEdition());

private:
    LanguageManager() = default;
    ~LanguageManager() override = default;
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;
};
