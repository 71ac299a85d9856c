/*
 * Checks the share and mail dialogs: the texts and limits set for each network, what they emit
 * when confirmed or cancelled, and how ShareManager opens them. Modal dialogs block the caller, so
 * the action that ends them is scheduled beforehand, either by RunWith for a dialog the test owns
 * or by WhenModal for one the manager creates. The dialogs' parts are found by object name.
 * Pictures are taken in a child process on an X server, started by a test in the parent.
 */
#include "screens/account/SignInGate.h"
#include "screens/share/ShareManager.h"
#include "screens/share/VexaMailDialog.h"
#include "screens/share/VexaShareDialog.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

class ShareDialogs : public ::testing::Test
{
protected:
    // The built-in defaults are loaded once, before the first test of the suite. The picture test
    // does not use this fixture and therefore loads them itself.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
};

// The lookup goes by object name and gives null when there is no such child. The callers use the
// result unchecked, so a renamed field has to be renamed in the tests as well.
QPlainTextEdit* Edit(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

QPushButton* Button(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs the dialog modally; `act` drives it from inside the modal loop.
int RunWith(QDialog& dialog, std::function<void()> act)
{
    // A timer of zero fires on the next turn of the event loop, which is the one exec starts. The
    // action has to close the dialog, or exec does not return. With the dialog as context, the
    // call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.exec();
}

TEST_F(ShareDialogs, ConfigureSetsHeaderSectionsAndDefaultsPerNetwork)
{
    const struct
    {
        int network;
        const char* header;
        bool titleShown;
        const char* title;
        const char* descriptionKey;
    } cases[] = {
        {VexaShareDialog::Facebook, "Share to Facebook", false, nullptr, "fb_description"},
        {VexaShareDialog::Twitter, "Share to Twitter", false, nullptr, "twt_description"},
        {VexaShareDialog::Sketchfab, "Share to SketchFab", true, "sf_title", "sf_description"},
    };
    for (const auto& c : cases) {
        VexaShareDialog dialog;
        // An unconfigured dialog already has the SketchFab header, so it is the other two networks
        // that show Configure changing it.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Share to SketchFab"));
        dialog.Configure(c.network);
        // Children of a window that is not shown count as invisible, so without this the
        // visibility checks would say nothing about Configure.
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QString::fromLatin1(c.header));
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("wgtPostTitle"))->isVisible(), c.titleShown) << c.header;
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("wgtSfAccount"))->isVisible()) << c.header;
        // Networks without a title of their own keep the word "Title" in the hidden field, and
        // that word is sent along when sharing.
        const QString title = c.title ? TranslatorMessage::Tr(QString::fromLatin1(c.title)) : QStringLiteral("Title");
        EXPECT_EQ(Edit(dialog, "txtTitle")->toPlainText(), title) << c.header;
        EXPECT_EQ(Edit(dialog, "txtDescr")->toPlainText(), TranslatorMessage::Tr(QString::fromLatin1(c.descriptionKey)));
        dialog.hide();
    }
}

TEST_F(ShareDialogs, EveryCatalogueHasTheDefaultTexts)
{
    for (const char* language : {"ru", "en"}) {
        if (!Translator::Instance()->SetLanguage(QString::fromLatin1(language)))
            continue; // the regional edition carries Russian only
        for (const char* key : {"fb_description", "twt_description", "sf_title", "sf_description"}) {
            const QString text = TranslatorMessage::Tr(QString::fromLatin1(key));
            // A text equal to its key counts as untranslated.
            EXPECT_NE(text, QString::fromLatin1(key)) << language << " " << key;
            EXPECT_FALSE(text.isEmpty());
        }
    }
}

TEST_F(ShareDialogs, LimitsCutTypedAndPastedTextWithTheCursorAtTheEnd)
{
    // A tweet of 141 characters loses one and one of 140 stays whole. The same limits do not apply
    // everywhere: Facebook keeps 3000 characters in its description and Twitter 300 in its title,
    // while Sketchfab cuts a title of 60 to 48.
    const struct
    {
        int network;
        const char* edit;
        int length;
        int kept;
    } cases[] = {
        {VexaShareDialog::Twitter, "txtDescr", 141, 140},    {VexaShareDialog::Twitter, "txtDescr", 140, 140},
        {VexaShareDialog::Facebook, "txtDescr", 3000, 3000}, {VexaShareDialog::Sketchfab, "txtTitle", 60, 48},
        {VexaShareDialog::Sketchfab, "txtDescr", 1025, 1024}, {VexaShareDialog::Twitter, "txtTitle", 300, 300},
    };
    for (const auto& c : cases) {
        VexaShareDialog dialog;
        dialog.Configure(c.network);
        QPlainTextEdit* edit = Edit(dialog, c.edit);
        QString text;
        // The letters run through the alphabet so that the comparison shows which end was cut. Of
        // 60 characters the first 48 have to stay, ending in "v", since 47 modulo 26 is 21.
        for (int i = 0; i < c.length; ++i)
            text += QChar(QLatin1Char('a' + i % 26));
        // A paste over the whole text.
        edit->selectAll();
        // The insertion replaces the selected default text, so the limit is tried on the new text
        // alone.
        edit->insertPlainText(text);
        EXPECT_EQ(edit->toPlainText(), text.left(c.kept)) << c.network << c.edit << c.length;
        EXPECT_EQ(edit->textCursor().position(), c.kept);
    }
    // Typed key by key: the 141st character of a tweet does not stay.
    VexaShareDialog twitter;
    twitter.Configure(VexaShareDialog::Twitter);
    QPlainTextEdit* descr = Edit(twitter, "txtDescr");
    // Configure has filled in a default description, which would use up part of the 140
    // characters.
    descr->clear();
    QTest::keyClicks(descr, QString(141, QLatin1Char('x')));
    EXPECT_EQ(descr->toPlainText(), QString(140, QLatin1Char('x')));
}

TEST_F(ShareDialogs, ShareEmitsTheTextsAndAQueuedReceiverGetsThemAfterTheDialogIsGone)
{
    QObject receiver;
    QList<SharingData> received;
    QPointer<VexaShareDialog> alive;
    bool dialogGoneOnArrival = false;
    {
        VexaShareDialog dialog;
        alive = &dialog;
        // The queued connection copies the data when the signal is emitted and delivers it on a
        // later turn of the event loop. The receiver is an object outside the block because a
        // pending call is dropped when its receiver is destroyed, while the sender may be gone by
        // then.
        QObject::connect(&dialog, &VexaShareDialog::shareClick, &receiver,
                         [&](SharingData data) {
                             dialogGoneOnArrival = alive.isNull();
                             received << data;
                         },
                         Qt::QueuedConnection);
        dialog.Configure(VexaShareDialog::Sketchfab);
        Edit(dialog, "txtApiToken")->setPlainText(QStringLiteral("hidden token"));
        EXPECT_EQ(RunWith(dialog, [&dialog] { Button(dialog, "btnShare")->click(); }), QDialog::Accepted);
        // The dialog has been accepted but still exists here, and the call is waiting in the
        // queue. It is delivered by the processEvents after the block, when the QPointer has
        // become null.
        EXPECT_TRUE(received.isEmpty());
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(dialogGoneOnArrival);
    EXPECT_EQ(received[0].title, TranslatorMessage::Tr(QStringLiteral("sf_title")));
    EXPECT_EQ(received[0].description, TranslatorMessage::Tr(QStringLiteral("sf_description")));
    EXPECT_EQ(received[0].apiToken, QStringLiteral("hidden token"));
    // The dialog supplies the texts and the token but no file, so whoever receives the data cannot
    // expect a path in it.
    EXPECT_TRUE(received[0].filePath.isEmpty());
    EXPECT_FALSE(received[0].isPrivate);
    EXPECT_FALSE(received[0].altCategory);

    // Facebook's hidden title still travels as "Title".
    VexaShareDialog facebook;
    QSignalSpy shared(&facebook, &VexaShareDialog::shareClick);
    facebook.Configure(VexaShareDialog::Facebook);
    RunWith(facebook, [&facebook] { Button(facebook, "btnShare")->click(); });
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared[0][0].value<SharingData>().title, QStringLiteral("Title"));
}

TEST_F(ShareDialogs, CancelAndEscapeEmitNothing)
{
    // Both ways of leaving are tried on both dialogs; each has to end as Rejected, with no signal
    // sent.
    for (bool escape : {false, true}) {
        VexaShareDialog share;
        share.Configure(VexaShareDialog::Twitter);
        QSignalSpy shared(&share, &VexaShareDialog::shareClick);
        EXPECT_EQ(RunWith(share,
                          [&] {
                              if (escape)
                                  QTest::keyClick(&share, Qt::Key_Escape);
                              else
                                  Button(share, "btnCancel")->click();
                          }),
                  QDialog::Rejected);
        EXPECT_TRUE(shared.isEmpty());

        VexaMailDialog mail;
        QSignalSpy sent(&mail, &VexaMailDialog::sendClick);
        EXPECT_EQ(RunWith(mail,
                          [&] {
                              if (escape)
                                  QTest::keyClick(&mail, Qt::Key_Escape);
                              else
                                  Button(mail, "btnCancel")->click();
                          }),
                  QDialog::Rejected);
        EXPECT_TRUE(sent.isEmpty());
    }
}

TEST_F(ShareDialogs, SendHandsOnTheAddressExactlyAsTypedEvenEmpty)
{
    // The cases are no input, a text with spaces at both ends that is not an address, and a proper
    // address. The dialog neither trims nor checks what it hands on.
    for (const QString& typed : {QString(), QStringLiteral(" not an address "), QStringLiteral("user@example.org")}) {
        VexaMailDialog mail;
        QSignalSpy sent(&mail, &VexaMailDialog::sendClick);
        EXPECT_EQ(RunWith(mail,
                          [&] {
                              // Typing by key events sends the text through the field's normal
                              // input handling, which setText would partly bypass. For the empty
                              // case no key is pressed.
                              QTest::keyClicks(mail.findChild<QLineEdit*>(QStringLiteral("txtAddress")), typed);
                              Button(mail, "btnSend")->click();
                          }),
                  QDialog::Accepted);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0][0].toString(), typed);
    }
}

// Runs `act` on the first modal dialog of type Dialog, whenever it comes.
template <class Dialog>
void WhenModal(QTimer& poll, std::function<void(Dialog&)> act)
{
    // The timer looks every 10 ms for a modal widget of the wanted type and passes over others. It
    // is stopped before the action runs, because the action may process events and would otherwise
    // be started a second time. The caller owns the timer and has to keep it alive while it waits.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            act(*dialog);
        }
    });
    poll.start();
}

// The manager runs the dialog of the requested network from the event loop;
// a cancelled dialog leaves nothing behind and the manager free again. What
// a confirmed dialog starts is proven with the real clients and peers.
TEST_F(ShareDialogs, ShareManagerOpensTheDialogOfEachNetworkFromTheEventLoop)
{
    const struct
    {
        void (ShareManager::*click)();
        const char* header;
    } cases[] = {
        {&ShareManager::OnClickFacebook, "Share to Facebook"},
        {&ShareManager::OnClickTwitter, "Share to Twitter"},
        {&ShareManager::OnClickSketchfab, "Share to SketchFab"},
    };
    for (const auto& c : cases) {
        ShareManager share;
        QString header;
        bool ran = false;
        bool busyWhileShown = false;
        QTimer poll;
        // The busy state is read inside the dialog's own loop, before the click on Cancel, as that
        // is the moment when the manager has to be occupied.
        WhenModal<VexaShareDialog>(poll, [&](VexaShareDialog& dialog) {
            ran = true;
            busyWhileShown = share.IsBusy();
            header = dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
            Button(dialog, "btnCancel")->click();
        });
        (share.*c.click)();
        // Reached only through the event loop.
        EXPECT_FALSE(ran);
        // The click has just returned without a dialog, so the event loop has to run for it to
        // open. The limit of a minute keeps a dialog that does not come from hanging the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 60000)) << c.header;
        QCoreApplication::processEvents();
        EXPECT_EQ(header, QString::fromLatin1(c.header));
        EXPECT_TRUE(busyWhileShown);
        EXPECT_FALSE(share.IsBusy());
    }

    // Signed in, e-mail opens the mail dialog at once.
    SignInGate::Instance().SetState(1);
    ShareManager share;
    bool ran = false;
    QTimer poll;
    WhenModal<VexaMailDialog>(poll, [&](VexaMailDialog& dialog) {
        ran = true;
        Button(dialog, "btnCancel")->click();
    });
    share.OnClickEmail();
    // Unlike the network clicks, this call returns only once the dialog is closed. The poll timer
    // fires inside its modal loop, so no further wait is needed.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(share.IsBusy());
    SignInGate::Instance().SetState(0);
}

TEST(ShareDialogsScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ShareDialogsOnX.*")));
}

TEST(ShareDialogsOnX, ShowsTheSketchfabShareAndTheMailDialog)
{
    // The variable marks the child process. In an ordinary run the test is skipped, as there may
    // be no X server to draw on.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ShareDialogsScreenshot.OnAnXServer";
    ASSERT_TRUE(LoadBuiltInDefaults());
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    VexaShareDialog share;
    share.Configure(VexaShareDialog::Sketchfab);
    share.show();
    // The picture is taken from the screen and not rendered by the widget, so the window really
    // has to be visible there first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&share));
    QCoreApplication::processEvents();
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(share),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("share_sketchfab.png")));
    // Hidden so that it cannot cover the mail dialog, which is also grabbed from the screen.
    share.hide();

    VexaMailDialog mail;
    mail.findChild<QLineEdit*>(QStringLiteral("txtAddress"))->setText(QStringLiteral("user@example.org"));
    mail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mail));
    QCoreApplication::processEvents();
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(mail),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("mail.png")));
}

} // namespace
