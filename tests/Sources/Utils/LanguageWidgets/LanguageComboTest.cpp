/*
 * Checks how LanguageManager fills a combo box with languages and then selects, applies and stores
 * one. The tests set the saved "Locale" first, fill the box or add items by hand, and call
 * SelectComboLanguage. They then compare the box, the Translator, the saved setting and the log.
 * Settings and translator are process-wide singletons, so a test's result can depend on what ran
 * before it in the same process.
 */
#include "Sources/Utils/Languages/LanguageManager.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using velmoratest::LogRecorder;

// Constructed before main runs the tests, and so before they first touch the settings.
const velmoratest::SandboxHome g_home;

// Counts the selection changes that reach the screen's handler.
struct SelectionChanges
{
    explicit SelectionChanges(QComboBox& box)
    {
        // The overload is named because some Qt versions also have this signal with a text
        // argument. The connection has no context object, so the box must not change its selection
        // once this counter is gone.
        QObject::connect(&box, QOverload<int>::of(&QComboBox::currentIndexChanged), [this](int) { ++count; });
    }
    int count = 0;
};

class LanguageCombo : public ::testing::Test
{
protected:
    // mkpath also succeeds when the directory exists, so repeating it before each test does no
    // harm.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot())); }

    static void SaveLocale(const QString& code)
    {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("Locale"), code));
    }
    static QString SavedLocale()
    {
        // The marker tells a setting that is absent from one stored as empty text.
        return UserSettings::Instance()->GetString(QStringLiteral("Locale"), QStringLiteral("<none>"));
    }
};

TEST_F(LanguageCombo, HoldsOneItemPerCatalogueWithItsNativeName)
{
    QComboBox box;
    box.addItem(QStringLiteral("stale"));
    // Connected after the stale item is added, because the first item put into an empty box
    // becomes current and emits the signal.
    SelectionChanges changes(box);
    LanguageManager::Instance()->FillLanguageCombo(&box);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QString::fromUtf8("Русский"));
    EXPECT_EQ(box.itemData(0).toString(), QStringLiteral("ru"));
    EXPECT_TRUE(box.itemIcon(0).isNull());
    EXPECT_EQ(changes.count, 0);
}

TEST_F(LanguageCombo, SelectsTheSavedLanguageAppliesAndStoresIt)
{
    // Upper case on purpose: the code must match the item "ru" and be stored back in that form.
    SaveLocale(QStringLiteral("RU"));
    QComboBox box;
    LanguageManager::Instance()->FillLanguageCombo(&box);
    SelectionChanges changes(box);
    LogRecorder::Reset();
    LanguageManager::Instance()->SelectComboLanguage(&box);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(SavedLocale(), QStringLiteral("ru"));
    // Success is silent here, unlike SetLanguage with saving, which logs the change.
    EXPECT_TRUE(LogRecorder::Lines().isEmpty());
    EXPECT_EQ(changes.count, 0);
}

// "de" has no item in the box, so the first item is taken and its code replaces the saved one.
TEST_F(LanguageCombo, AnUnknownSavedLanguageSelectsTheFirstItemAndOverwritesTheChoice)
{
    SaveLocale(QStringLiteral("de"));
    QComboBox box;
    LanguageManager::Instance()->FillLanguageCombo(&box);
    SelectionChanges changes(box);
    LanguageManager::Instance()->SelectComboLanguage(&box);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(SavedLocale(), QStringLiteral("ru"));
    EXPECT_EQ(changes.count, 0);
}

TEST_F(LanguageCombo, AFailingItemIsLoggedAndTheLanguageInForceShown)
{
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), true));
    QComboBox box;
    // Added by hand, so "de" is found in the box but its catalogue fails to load.
    box.addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    box.addItem(QString::fromUtf8("Русский"), QStringLiteral("ru"));
    // Has to follow the SetLanguage call above, which stores "ru".
    SaveLocale(QStringLiteral("de"));
    SelectionChanges changes(box);
    LogRecorder::Reset();
    LanguageManager::Instance()->SelectComboLanguage(&box);
    EXPECT_EQ(LogRecorder::Lines(), QStringList(QStringLiteral("Can't load language de. Current language: ru")));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(SavedLocale(), QStringLiteral("de"));
    // The index went from 0 to 1 without a signal, so a screen's handler does not take the
    // correction for a user's choice.
    EXPECT_EQ(changes.count, 0);
}

// No language ever chosen: either edition's default is shown and applied,
// and nothing is stored, so the system's language is asked again next time.
TEST_F(LanguageCombo, WithNothingSavedTheDefaultIsAppliedAndNothingStored)
{
    for (const bool regional : {true, false}) {
        SCOPED_TRACE(regional);
        // The node is removed, not emptied, so that SavedLocale can return its marker. This is
        // repeated for the second edition.
        SettingsStore::Instance()->RemoveNode(QStringLiteral("UserSettings/Locale"));
        QComboBox box;
        LanguageManager::Instance()->FillLanguageCombo(&box);
        SelectionChanges changes(box);
        LanguageManager::Instance()->SelectComboLanguage(&box, regional);
        EXPECT_EQ(box.currentIndex(), 0);
        EXPECT_EQ(Translator::Instance()->CurrentLanguage(), QStringLiteral("ru"));
        EXPECT_EQ(SavedLocale(), QStringLiteral("<none>"));
        EXPECT_EQ(changes.count, 0);
    }
}

TEST_F(LanguageCombo, NullOrEmptyBoxesAreIgnored)
{
    LanguageManager::Instance()->FillLanguageCombo(nullptr);
    LanguageManager::Instance()->SelectComboLanguage(nullptr);
    QComboBox empty;
    LanguageManager::Instance()->SelectComboLanguage(&empty);
    EXPECT_EQ(empty.count(), 0);
    // Holds only in a process where no earlier test has applied a language.
    EXPECT_TRUE(Translator::Instance()->CurrentLanguage().isEmpty());
}

} // namespace
