/*
 * Checks the Russian captions, message text, check box text and title of the boxes. The first test
 * starts a child process with an environment variable set and a filter for the second suite. The
 * second test does the real work in that child and skips itself when the variable is absent.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/support/ChildTest.h"

#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

// The boxes with the program's Russian catalogue installed. A catalogue
// cannot be taken out again, so this runs in a child process.
namespace {

TEST(MessageBoxCatalogue, RussianTextsInAChildProcess)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("VELMORA_TEST_RUSSIAN_BOXES"), QStringLiteral("1"));
    velmoratest::ExpectChildPassed(velmoratest::RunChildTest(QStringLiteral("MessageBoxInRussian.*"), environment));
}

TEST(MessageBoxInRussian, ButtonsTextsAndTitle)
{
    // In an ordinary run the language would stay switched for the tests that follow, and those
    // expecting untranslated keys would fail.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_RUSSIAN_BOXES"))
        GTEST_SKIP() << "runs as the child of MessageBoxCatalogue.RussianTextsInAChildProcess";
    // ASSERT, since without the language every text below would differ for the same reason.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    VexaMessageBoxYesNoCancel box(QStringLiteral("#EnterProxyPort"));
    EXPECT_EQ(box.Form().btnOk->text(), QStringLiteral("Да"));
    EXPECT_EQ(box.Form().btnCancel->text(), QStringLiteral("Нет"));
    EXPECT_EQ(box.Form().btnCancel2->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(box.Form().textBrowser->toPlainText(), QStringLiteral("Укажите порт прокси-сервера от 1 до 65535."));
    EXPECT_TRUE(box.ShowsRichText());
    EXPECT_EQ(box.windowTitle(), GetApplicationName());
    // If the name had no translation, both sides of the check above could be the bare key and
    // still agree.
    EXPECT_NE(box.windowTitle(), QStringLiteral("#AppNameRu"));
    VexaCheckableMessageBox checkable(QStringLiteral("#EnterProxyPort"), QString());
    EXPECT_EQ(checkable.Form().chBox->text(), QStringLiteral("Больше не показывать"));
    EXPECT_EQ(checkable.Form().btnOk->text(), QStringLiteral("ОК"));

    // Showing the box serves the screenshot; the text checks above do not need it.
    box.show();
    QApplication::processEvents();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(box.grab().save(folder + QStringLiteral("/messagebox_russian.png")));
}

} // namespace
