// The combo-box half of LanguageManager, kept here so that the manager
// itself needs no QtWidgets.

#include "Sources/Utils/Languages/LanguageManager.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QComboBox>
#include <QIcon>
#include <QLocale>
#include <QSignalBlocker>

namespace {

const QString kLocaleKey = QStringLiteral("Locale");

QString DisplayName(const QString& code)
{
    const QLocale locale(code);
    // English and Spanish are shown by their English names.
    const bool englishName = code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0
        || code.compare(QLatin1String("es"), Qt::CaseInsensitive) == 0;
    QString name = englishName ? QLocale::languageToString(locale.language()) : locale.nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

int IndexOfCode(const QComboBox& box, const QString& code)
{
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

void LanguageManager::FillLanguageCombo(QComboBox* box)
{
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    box->clear();
    for (const QString& code : Translator::Instance()->AvailableLanguages())
        box->addItem(QIcon(), DisplayName(code), code);
}

void LanguageManager::SelectComboLanguage(QComboBox* box, bool regionalEdition)
{
    if (!box || box->count() == 0)
        return;
    const QString saved = UserSettings::Instance()->GetString(kLocaleKey, QString());
    // Until the user chooses, the language follows the system at every
    // start: showing the chooser stores nothing.
    const bool chosen = !saved.isEmpty();
    const QString code = chosen ? saved : DefaultLanguageFor(regionalEdition, SystemLanguage());

    const QSignalBlocker blocker(box);
    box->setCurrentIndex(-1);
    const int index = IndexOfCode(*box, code);
    box->setCurrentIndex(index < 0 ? 0 : index);

    Translator* translator = Translator::Instance();
    const QString selected = box->currentData().toString();
    if (translator->SetLanguage(selected)) {
        if (chosen)
            UserSettings::Instance()->SetValue(kLocaleKey, selected);
        return;
    }
    LogHub::Log(QStringLiteral("Can't load language %1. Current language: %2")
                    .arg(selected, translator->CurrentLanguage()),
                false);
    const int current = IndexOfCode(*box, translator->CurrentLanguage());
    if (current >= 0)
        box->setCurrentIndex(current);
}
