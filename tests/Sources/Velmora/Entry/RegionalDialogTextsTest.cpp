// The data-folders dialog and the developer prompt with the regional
// edition's catalogue: every text they show is translated. A catalogue
// stays installed once set, so the check runs in a child process.
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Device/Dialogs/ConnectDevicesView.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/browser/items/BrowserItems.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/developer/VexaDeveloper.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "widgets/progress/ProgressPlateDialog.h"
#include "tests/widgets/support/ChildTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kMarker = "VELMORA_TEST_REGIONAL_DIALOGS";

// Title, labels and buttons a window shows.
QStringList ShownTexts(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            texts.append(button->text());
    }
    return texts;
}

// English sources these windows translate, and the English catalogue's
// texts of the keys they show.
QStringList EnglishTexts()
{
    QStringList english{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Enter command"),
                        QStringLiteral("Command")};
    QTranslator catalogue;
    if (catalogue.load(QStringLiteral(":/translate/translate/en.qm"))) {
        for (const char* key : {"#VXMFolder", "#CacheFolder", "#AppNameRu", "#AppNameWorld"})
            english.append(catalogue.translate("TranslatorMessage", key));
    }
    return english;
}

void ExpectTranslated(const char* window, const QStringList& shown)
{
    const QStringList english = EnglishTexts();
    ASSERT_GT(shown.size(), 2) << window;
    for (const QString& text : shown) {
        if (text == QLatin1String("..."))
            continue;
        EXPECT_FALSE(text.isEmpty()) << window;
        EXPECT_FALSE(text.startsWith(QLatin1Char('#'))) << window << ": " << text.toStdString();
        EXPECT_FALSE(english.contains(text)) << window << ": " << text.toStdString();
        // A text no catalogue answers stays in its English source.
        const bool cyrillic = std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
        });
        EXPECT_TRUE(cyrillic) << window << ": " << text.toStdString();
    }
}

TEST(RegionalDialogTexts, DataFoldersAndDeveloperPromptInAChildProcess)
{
    // The world edition names itself in English in every language.
    if (!IsRegionalEdition())
        GTEST_SKIP() << "the regional edition's texts (VELMORA_REGIONAL_EDITION=ON)";
    // This program makes no application object of its own outside the
    // program runs, so the child is started by hand.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kMarker), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=RegionalDialogTextsChild.*")});
    velmoratest::ChildResult result;
    result.finished = child.waitForFinished(90000);
    result.exitCode = child.exitCode();
    result.output = QString::fromLocal8Bit(child.readAll());
    velmoratest::ExpectChildPassed(result);
}

TEST(RegionalDialogTextsChild, ShownTextsAreTranslated)
{
    if (qEnvironmentVariableIsEmpty(kMarker))
        GTEST_SKIP() << "runs as the child of RegionalDialogTexts.DataFoldersAndDeveloperPromptInAChildProcess";
    static char name[] = "test_Velmora_Entry";
    int argc = 1;
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ASSERT_TRUE(Translator::Instance()->SetLanguage(RegionalDefaultLanguage()));

    {
        VexaDataFolders dialog(nullptr, nullptr, false);
        dialog.show();
        QApplication::processEvents();
        ExpectTranslated("VexaDataFolders", ShownTexts(&dialog));
    }

    QWidget owner;
    VexaDeveloper console(&owner);
    QStringList prompt;
    // The prompt is modal: it is read and cancelled from inside its loop.
    auto* poll = new QTimer(&owner);
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        prompt = ShownTexts(dialog);
        dialog->reject();
    });
    poll->start(50);
    console.RunCommand();
    ExpectTranslated("developer prompt", prompt);

    // The imported model's strip on the mesh result screen.
    {
        VexaImportedMeshSettings strip;
        strip.show();
        QApplication::processEvents();
        QStringList shown;
        for (QAbstractButton* button : strip.findChildren<QAbstractButton*>())
            shown.append(button->text());
        ASSERT_EQ(shown.size(), 5);
        ExpectTranslated("imported model strip", shown);
    }
    {
        ConnectDevicesView devices(nullptr, nullptr);
        devices.show();
        QApplication::processEvents();
        ExpectTranslated("Connect devices", ShownTexts(&devices));
    }
    // The progress window's title, and texts the mesh screen, the sign-in
    // question, the error box and the import's file dialog show, each in the
    // context it is asked in.
    const ProgressPlateDialog plate(nullptr);
    ExpectTranslated("titles and questions",
                     {plate.windowTitle(), TranslatorButton::Tr(QStringLiteral("Remeshing")),
                      TranslatorMessage::Tr(
                          QStringLiteral("Do you want to restore the mesh? All modifications will be lost.")),
                      QCoreApplication::translate("VexaSignIn", "Sign In"),
                      TranslatorError::Tr(QStringLiteral("ERROR")),
                      TranslatorMessage::Tr(QStringLiteral("Mesh files"))});
    // A session tile's date in the program's language, not the system's.
    ItemData tile(QString(), QStringLiteral("/s/a.vxm"), QStringLiteral("стул"), QString());
    tile.time = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    const QString date = SessionItemDelegate::TileLines(tile).at(2);
    EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << date.toStdString();
}

} // namespace
