/*
 * Tests Translator against catalogues embedded as resources. The first tests need no application
 * object: they derive codes from file names and check the catalogue list. The last one creates a
 * QCoreApplication and takes the process-wide translator through failed and successful switches,
 * watching the texts, the current language and the number of LanguageChange events. Its steps
 * build on each other, so their order matters.
 */
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <thread>
#include <vector>

// Besides the program's "ru" catalogue, this suite embeds pt_BR.qm ("Save" is
// "Salvar"), pt_PT.qm ("Guardar") and a corrupt xx.qm in the same folder.

namespace {

const QString kRussianCatalogue = QStringLiteral(":/translate/translate/ru.qm");

struct LanguageOfFileCase
{
    const char* path;
    const char* code;
};

// GoogleTest finds this by argument-dependent lookup and shows the path in its output instead of
// the raw bytes of the struct.
void PrintTo(const LanguageOfFileCase& c, std::ostream* out)
{
    *out << c.path;
}

class LanguageOfFileTest : public ::testing::TestWithParam<LanguageOfFileCase>
{
};

TEST_P(LanguageOfFileTest, DerivesTheCodeFromTheFileName)
{
    EXPECT_EQ(Translator::LanguageOfFile(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Names, LanguageOfFileTest,
                         ::testing::Values(LanguageOfFileCase{"ru.qm", "ru"},
                                           LanguageOfFileCase{":/translate/translate/pt_BR.qm", "pt"},
                                           LanguageOfFileCase{"zh_Hant_TW.qm", "zh_Hant"},
                                           LanguageOfFileCase{"_ru.qm", "_ru"},
                                           LanguageOfFileCase{"ru.old.qm", "ru"},
                                           LanguageOfFileCase{"ru", "ru"}));

TEST(TranslatorCatalogues, ListsEveryEmbeddedCatalogueWithItsCode)
{
    Translator* translator = Translator::Instance();
    const std::vector<QString> paths = translator->CataloguePaths();
    // The program's own catalogue and the three of this suite; the corrupt one is listed too, as
    // it fails only when it is loaded.
    ASSERT_EQ(paths.size(), 4u);
    for (const char* name : {"ru.qm", "pt_BR.qm", "pt_PT.qm", "xx.qm"}) {
        const QString path = QStringLiteral(":/translate/translate/") + QString::fromLatin1(name);
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << name;
    }

    const QStringList codes = translator->AvailableLanguages();
    ASSERT_EQ(codes.size(), 4);
    // Codes and paths run in parallel, so an index into one list is valid in the other.
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], Translator::LanguageOfFile(paths[size_t(i)]));
    // Codes are not made unique: pt_BR and pt_PT both give pt.
    EXPECT_EQ(codes.count(QStringLiteral("pt")), 2);

    // The first listed file of a code wins, whatever the spelling of the code.
    const auto firstPortuguese = std::find_if(paths.begin(), paths.end(), [](const QString& path) {
        return Translator::LanguageOfFile(path) == QLatin1String("pt");
    });
    EXPECT_EQ(translator->CatalogueOfLanguage(QStringLiteral("PT")), *firstPortuguese);
    EXPECT_EQ(translator->CatalogueOfLanguage(QStringLiteral("ru")), kRussianCatalogue);
    EXPECT_TRUE(translator->CatalogueOfLanguage(QStringLiteral("de")).isEmpty());

    // A reload replaces the list instead of adding to it, and keeps the order.
    translator->ReloadCatalogueList();
    EXPECT_EQ(translator->CataloguePaths(), paths);
}

// Counts the LanguageChange events that reach the object it is installed on.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        // The base returns false, so events are counted but still delivered.
        return QObject::eventFilter(watched, event);
    }
};

// Without a catalogue each lookup returns its key, even one such as #Version that is no readable
// text.
void ExpectUntranslated()
{
    EXPECT_EQ(TranslatorButton::Tr(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(TranslatorError::Tr(QStringLiteral("ERROR")), QStringLiteral("ERROR"));
    EXPECT_EQ(TranslatorMessage::Tr(QStringLiteral("#Version")), QStringLiteral("#Version"));
    EXPECT_EQ(TranslatorStatus::Tr(QStringLiteral("Canceled by user")), QStringLiteral("Canceled by user"));
}

// Looks at one or more keys in each of the four contexts. The version text keeps its %1 marker, as
// Tr fills in no arguments.
void ExpectRussian()
{
    EXPECT_EQ(TranslatorButton::Tr(QStringLiteral("Save")), QStringLiteral("Сохранить"));
    EXPECT_EQ(TranslatorError::Tr(QStringLiteral("ERROR")), QStringLiteral("ОШИБКА"));
    EXPECT_EQ(TranslatorError::Tr(QStringLiteral("Unknown error")), QStringLiteral("Неизвестная ошибка"));
    EXPECT_EQ(TranslatorMessage::Tr(QStringLiteral("#Version")), QStringLiteral("Версия %1"));
    EXPECT_EQ(TranslatorStatus::Tr(QStringLiteral("Canceled by user")), QStringLiteral("Отменено пользователем"));
}

// The translator is process-wide and cannot go back to "no language", so its
// whole life is one test.
TEST(TranslatorLanguages, SwitchesLoadsOnceAndKeepsTheCatalogueInForceOnFailure)
{
    // Static, so it survives a repeated run within one process, where the translator would already
    // have a language.
    static int runs = 0;
    if (++runs > 1)
        GTEST_SKIP() << "the translator starts without a language once per process";
    // QCoreApplication keeps references to argc and argv, so both must outlive it and are declared
    // first.
    int argc = 1;
    char name[] = "test_Utils_Translator";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LanguageChangeCounter changes;
    app.installEventFilter(&changes);

    Translator* translator = Translator::Instance();
    ASSERT_TRUE(translator->CurrentLanguage().isEmpty());
    ExpectUntranslated();

    // No catalogue, and a corrupt one: nothing changes.
    EXPECT_FALSE(translator->SetLanguage(QStringLiteral("de")));
    EXPECT_FALSE(translator->SetLanguage(QStringLiteral("xx")));
    EXPECT_FALSE(translator->SetLanguage(QString()));
    EXPECT_TRUE(translator->CurrentLanguage().isEmpty());
    // Failed switches must not announce a change, or listeners would refresh for nothing.
    EXPECT_EQ(changes.count, 0);
    ExpectUntranslated();

    ASSERT_TRUE(translator->SetLanguage(QStringLiteral("ru")));
    EXPECT_EQ(translator->CurrentLanguage(), QStringLiteral("ru"));
    // One switch counts as one change, although Qt's own catalogue comes into force with it.
    EXPECT_EQ(changes.count, 1);
    // A default-constructed QLocale shows the default locale, which the switch sets as well.
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    ExpectRussian();
    // Qt's own texts (its dialogs' buttons) come from Debian's catalogue.
    EXPECT_TRUE(translator->HasQtCatalogue());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // A key the catalogue lacks, and a key of another context, come back as they are.
    EXPECT_EQ(TranslatorMessage::Tr(QStringLiteral("#NoSuchKey")), QStringLiteral("#NoSuchKey"));
    // The key ERROR exists, but in the context of TranslatorError; contexts do not share keys.
    EXPECT_EQ(TranslatorMessage::Tr(QStringLiteral("ERROR")), QStringLiteral("ERROR"));
    EXPECT_EQ(TranslatorStatus::Tr(QStringLiteral("Save")), QStringLiteral("Save"));

    // The current language again, in any spelling, loads nothing.
    EXPECT_TRUE(translator->SetLanguage(QStringLiteral("ru")));
    EXPECT_TRUE(translator->SetLanguage(QStringLiteral("RU")));
    EXPECT_EQ(changes.count, 1);
    // The spelling of the request that loaded the catalogue stays: RU did not replace ru.
    EXPECT_EQ(translator->CurrentLanguage(), QStringLiteral("ru"));

    EXPECT_FALSE(translator->SetLanguage(QStringLiteral("de")));
    EXPECT_FALSE(translator->SetLanguage(QStringLiteral("xx")));
    // A failed switch keeps the catalogue in force, so the old one must not be dropped before the
    // new one has loaded.
    EXPECT_EQ(translator->CurrentLanguage(), QStringLiteral("ru"));
    ExpectRussian();

    // Lookups from other threads see the installed catalogue.
    std::vector<std::thread> readers;
    // One slot per thread, allocated before the threads start, so no two threads write to the same
    // element and no lock is needed.
    std::vector<int> mismatches(4, 0);
    for (size_t t = 0; t < mismatches.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        readers.emplace_back([t, &mismatches] {
            for (int i = 0; i < 500; ++i) {
                if (TranslatorError::Tr(QStringLiteral("ERROR")) != QStringLiteral("ОШИБКА"))
                    ++mismatches[t];
            }
        });
    }
    // Joining first makes the slots' final values visible to the comparison below.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));

    // Two catalogues give "pt": the first listed one is installed, alone.
    const QString expectedSave =
        translator->CatalogueOfLanguage(QStringLiteral("pt")).endsWith(QLatin1String("pt_BR.qm"))
            ? QStringLiteral("Salvar")
            : QStringLiteral("Guardar");
    ASSERT_TRUE(translator->SetLanguage(QStringLiteral("Pt")));
    // The code is kept as it was asked for, not as the file name spells it.
    EXPECT_EQ(translator->CurrentLanguage(), QStringLiteral("Pt"));
    EXPECT_EQ(TranslatorButton::Tr(QStringLiteral("Save")), expectedSave);
    // The Russian Qt catalogue went with the Russian one.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // The Portuguese catalogue lacks this key, and the key itself comes back: the Russian text
    // does not remain as a fallback.
    EXPECT_EQ(TranslatorError::Tr(QStringLiteral("ERROR")), QStringLiteral("ERROR"));

    // A language that was replaced earlier can be loaded again.
    ASSERT_TRUE(translator->SetLanguage(QStringLiteral("ru")));
    ExpectRussian();
    app.removeEventFilter(&changes);
}

} // namespace
