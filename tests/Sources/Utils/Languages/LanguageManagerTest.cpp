/*
 * Checks how the interface language is chosen, applied, saved and logged, and that the texts built
 * on it come out in Russian. Start-up tests store a "Locale" value, empty the log record, call
 * LanguageManager and compare the log, the Translator and the stored value. Phrase and product
 * text tests first apply "ru" without saving, then compare the returned strings. One
 * QCoreApplication serves the whole run, while settings, translator and log record are shared by
 * the tests of a process.
 */
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Languages/VexaPhrases.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using velmoratest::LogRecorder;

// Constructed during static initialization, so it is in place before the environment below creates
// the data directory.
const velmoratest::SandboxHome g_home;

// One application object for the whole suite: an installed catalogue lives
// in it, and the translator keeps its language from test to test.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static and not locals that end with SetUp.
        static int argc = 1;
        static char name[] = "test_Utils_Languages";
        static char* argv[] = {name, nullptr};
        m_app = new QCoreApplication(argc, argv);
        QDir().mkpath(FixedDataPaths::DataRoot());
    }
    // Runs after the last test, so the application outlives every use of the translator in the
    // tests.
    void TearDown() override { delete m_app; }

private:
    QCoreApplication* m_app = nullptr;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

QString SavedLocale()
{
    // The marker is returned when nothing is stored; a stored empty text comes back as empty.
    return UserSettings::Instance()->GetString(QStringLiteral("Locale"), QStringLiteral("<none>"));
}

TEST(Edition, TheDeliveredBuildIsTheRegionalOne)
{
    EXPECT_TRUE(IsRegionalEdition());
    EXPECT_EQ(RegionalDefaultLanguage(), QStringLiteral("ru"));
}

// The part after the last underscore is dropped, so "zh_Hant_TW" keeps its script as "zh_Hant". A
// name without an underscore is returned unchanged.
TEST(LanguageNames, LanguageOfLocaleName)
{
    EXPECT_EQ(LanguageManager::LanguageOfLocaleName(QStringLiteral("ru_RU")), QStringLiteral("ru"));
    EXPECT_EQ(LanguageManager::LanguageOfLocaleName(QStringLiteral("zh_Hant_TW")), QStringLiteral("zh_Hant"));
    EXPECT_EQ(LanguageManager::LanguageOfLocaleName(QStringLiteral("de")), QStringLiteral("de"));
    EXPECT_EQ(LanguageManager::LanguageOfLocaleName(QStringLiteral("C")), QStringLiteral("C"));
}

TEST(LanguageNames, DefaultLanguageByEditionAndSystem)
{
    // The first argument is true for the regional edition and false for the world edition. The
    // system's code is brought to lower case here.
    EXPECT_EQ(LanguageManager::DefaultLanguageFor(false, QStringLiteral("RU")), QStringLiteral("ru"));
    EXPECT_EQ(LanguageManager::DefaultLanguageFor(false, QStringLiteral("de")), QStringLiteral("de"));
    EXPECT_EQ(LanguageManager::DefaultLanguageFor(true, QStringLiteral("de")), QStringLiteral("de"));
    EXPECT_EQ(LanguageManager::DefaultLanguageFor(true, QStringLiteral("ru")), QStringLiteral("ru"));
    // A system locale that names no language: English in the world edition.
    for (const char* none : {"C", "POSIX", ""}) {
        EXPECT_EQ(LanguageManager::DefaultLanguageFor(false, QString::fromLatin1(none)), QStringLiteral("en")) << none;
        // The regional edition passes such a name through as it is, even when empty, so a caller
        // may get a code that names no language.
        EXPECT_EQ(LanguageManager::DefaultLanguageFor(true, QString::fromLatin1(none)), QString::fromLatin1(none));
    }
    // The delivered build is the regional one, which takes the system's language unchanged.
    EXPECT_EQ(LanguageManager::DefaultLanguage(), LanguageManager::SystemLanguage());
    EXPECT_FALSE(LanguageManager::IsRegionalLanguage());
}

// Each test runs in its own process (CTest), so each starts without a language.
TEST(LanguageManagerTest, AnEmptyCodeFailsSilently)
{
    LogRecorder::Reset();
    // An empty code is refused before anything is logged, although saving was asked for; a named
    // code without a catalogue does log.
    EXPECT_FALSE(LanguageManager::Instance()->SetLanguage(QString(), true));
    EXPECT_TRUE(LogRecorder::Lines().isEmpty());
}

TEST(LanguageManagerTest, WorldStartUpFallsBackToTheRegionalLanguage)
{
    // An English system with no saved choice: "en" has no catalogue here.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("en")));
    LogRecorder::Reset();
    EXPECT_TRUE(LanguageManager::Instance()->ApplyStartupLanguage(false));
    // Exactly one line: the saved code is already "en", so English is not tried a second time.
    // Nothing follows "Current language: " because no language is in force yet, which needs a
    // process where no earlier test has set one. The successful fallback adds no line.
    EXPECT_EQ(LogRecorder::Lines(),
              QStringList({QStringLiteral("Changing language to en failed. Current language: ")}));
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    // The fallback is not the user's choice: what was saved stays.
    EXPECT_EQ(SavedLocale(), QStringLiteral("en"));
}

TEST(LanguageManagerTest, WorldStartUpTriesEnglishBeforeTheRegionalLanguage)
{
    // A saved language without a catalogue: the world edition turns to
    // English first, unsaved. This build carries no English catalogue, so
    // only then does it fall back to the regional language.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("xx")));
    LogRecorder::Reset();
    EXPECT_TRUE(LanguageManager::Instance()->ApplyStartupLanguage(false));
    const QStringList lines = LogRecorder::Lines();
    // Stops the test before the indexing below if a line is missing. The two lines give the order
    // of attempts, "xx" and then "en"; the final switch to "ru" succeeds without a line.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Changing language to xx failed.")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Changing language to en failed.")));
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(SavedLocale(), QStringLiteral("xx"));
}

TEST(LanguageManagerTest, SettingTheCurrentLanguageAgainSavesAndLogsAgain)
{
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    // Makes the stored value differ from the language in force, so the check below can tell
    // whether SetLanguage really wrote it. An early return for an unchanged language would leave
    // "xx" here.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("xx")));
    LogRecorder::Reset();
    EXPECT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), true));
    EXPECT_EQ(SavedLocale(), QStringLiteral("ru"));
    EXPECT_EQ(LogRecorder::Lines(), QStringList(QStringLiteral("Language is changed. Current language: ru")));

    // Without save nothing is stored or logged.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("xx")));
    LogRecorder::Reset();
    EXPECT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    EXPECT_EQ(SavedLocale(), QStringLiteral("xx"));
    EXPECT_TRUE(LogRecorder::Lines().isEmpty());
}

TEST(LanguageManagerTest, AMissingCatalogueKeepsTheLanguageInForce)
{
    // Puts a language in force for the failure to preserve; the log line below names it.
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    LogRecorder::Reset();
    EXPECT_FALSE(LanguageManager::Instance()->SetLanguage(QStringLiteral("de"), true));
    EXPECT_EQ(LogRecorder::Lines(),
              QStringList(QStringLiteral("Changing language to de failed. Current language: ru")));
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    // A phrase is looked up as well, since the translator's code alone would not show that the
    // Russian catalogue is still installed.
    EXPECT_EQ(VexaPhrases::Error(), QString::fromUtf8("Ошибка"));
}

TEST(LanguageManagerTest, RegionalStartUpAppliesRussianWhateverWasSavedAndStoresNothing)
{
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QStringLiteral("de")));
    // No argument, so the build's own edition decides. The saved "de" is passed over but left in
    // the settings.
    EXPECT_TRUE(LanguageManager::Instance()->ApplyStartupLanguage());
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(SavedLocale(), QStringLiteral("de"));
    // Unlike the start-up call, this one stores the language it applies.
    EXPECT_TRUE(LanguageManager::Instance()->ApplyDefaultLanguage());
    EXPECT_EQ(SavedLocale(), QStringLiteral("ru"));
}

// With no choice saved, neither edition's start stores one.
TEST(LanguageManagerTest, NeitherEditionsStartUpStoresALanguageTheUserDidNotChoose)
{
    for (const bool regional : {true, false}) {
        // Tests of a group share the process: an empty value stands for none.
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), QString()));
        EXPECT_TRUE(LanguageManager::Instance()->ApplyStartupLanguage(regional)) << regional;
        // Checks just that some language is in force; which one is left open here.
        EXPECT_FALSE(Translator::Instance()->CurrentLanguage().isEmpty()) << regional;
        EXPECT_EQ(SavedLocale(), QString()) << regional;
    }
}

struct PhraseCase
{
    // A function and not its text: the cases are built before a test applies the language, so the
    // phrase has to be looked up when the test runs.
    QString (*phrase)();
    const char* russian;
};

// GoogleTest finds this by argument-dependent lookup and prints the Russian text for a case
// instead of the struct's raw bytes.
void PrintTo(const PhraseCase& c, std::ostream* out)
{
    *out << c.russian;
}

// Empty, but needed to tie the TEST_P below to its parameter type.
class CommonPhrases : public ::testing::TestWithParam<PhraseCase>
{
};

TEST_P(CommonPhrases, AreTranslatedInTheirContext)
{
    // Repeated for every phrase, because each case is a test of its own and may run in a process
    // without a language.
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    EXPECT_EQ(GetParam().phrase(), QString::fromUtf8(GetParam().russian));
}

// Some phrases share a translation: Downloading, Loading and Uploading give one text, Completed
// and Done another. A match therefore does not prove that the right one of these functions was
// called. A new phrase needs its own row to be tested.
INSTANTIATE_TEST_SUITE_P(
    Russian, CommonPhrases,
    ::testing::Values(PhraseCase{VexaPhrases::Calculating, "Вычисление"}, PhraseCase{VexaPhrases::Calibration, "Калибровка"},
                      PhraseCase{VexaPhrases::Checking, "Проверка"}, PhraseCase{VexaPhrases::Completed, "Выполнено"},
                      PhraseCase{VexaPhrases::Connecting, "Соединение"}, PhraseCase{VexaPhrases::Done, "Выполнено"},
                      PhraseCase{VexaPhrases::Downloading, "Загрузка"}, PhraseCase{VexaPhrases::Error, "Ошибка"},
                      PhraseCase{VexaPhrases::Exporting, "Экспорт"}, PhraseCase{VexaPhrases::Importing, "Импорт"},
                      PhraseCase{VexaPhrases::Loading, "Загрузка"}, PhraseCase{VexaPhrases::Opening, "Открытие"},
                      PhraseCase{VexaPhrases::Packing, "Паковка"},
                      PhraseCase{VexaPhrases::PleaseWait, "Пожалуйста, подождите"},
                      PhraseCase{VexaPhrases::Preparation, "Подготовка"}, PhraseCase{VexaPhrases::Processing, "Обработка"},
                      PhraseCase{VexaPhrases::Reconstruction, "Реконструкция"}, PhraseCase{VexaPhrases::Recording, "Запись"},
                      PhraseCase{VexaPhrases::Remaining, "Осталось"},
                      PhraseCase{VexaPhrases::Remeshing, "Перестроение сетки"},
                      PhraseCase{VexaPhrases::RemovingBG, "Удаление фона"}, PhraseCase{VexaPhrases::Saving, "Сохранение"},
                      PhraseCase{VexaPhrases::Texturing, "Текстурирование"}, PhraseCase{VexaPhrases::Uploading, "Загрузка"},
                      PhraseCase{VexaPhrases::Waiting, "Ожидание"}, PhraseCase{VexaPhrases::Warning, "Предупреждение"}));

TEST(ProductTexts, RegionalKeysInRussian)
{
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    EXPECT_EQ(GetApplicationName(), QString::fromUtf8("Ревидовуз Студия"));
    // The function returns a pattern with a place for the year, which the caller fills with arg();
    // the version label works the same way.
    EXPECT_EQ(GetCopyrightText().arg(2026), QString::fromUtf8("© 2026 Ревидовуз. Все права защищены."));
    EXPECT_EQ(GetVersionLabel().arg(QStringLiteral("1.2.0")), QString::fromUtf8("Версия 1.2.0"));
    EXPECT_EQ(GetVersionSeparator(), QStringLiteral(". "));
    // The argument defaults to true, which gives the full stop; false leaves a single space.
    EXPECT_EQ(GetVersionSeparator(false), QStringLiteral(" "));
}

} // namespace
