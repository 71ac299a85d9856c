#include "screens/sku/SkuQuestions.h"
#include "screens/sku/VexaEditSKU.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/support/KeyboardTyping.h"
#include "tests/support/QtPrinters.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "widgets/barcode/BarCodeScanner.h"

#include <QApplication>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

namespace {

QString SkuError()
{
    return TranslatorMessage::Tr(QStringLiteral("#SKUWrongFormat")).arg(50);
}

DialogScript::Step Enter(const QString& text)
{
    return [text](QWidget* dialog) {
        auto* edit = static_cast<VexaEditSKU*>(dialog);
        edit->SetSku(text);
        edit->SaveButton()->click();
    };
}

DialogScript::Step Leave(QString* shown = nullptr)
{
    return [shown](QWidget* dialog) {
        auto* edit = static_cast<VexaEditSKU*>(dialog);
        if (shown)
            *shown = edit->GetSku();
        edit->SkipButton()->click();
    };
}

SharedUserInfo User(const QString& alias)
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("42");
    user->jwt = QStringLiteral("token-a");
    user->alias = alias;
    return user;
}

TEST(SkuRule, LengthAndCharacters)
{
    struct Case
    {
        QString sku;
        bool valid;
    };
    for (const Case& row : {Case{QString(), true}, Case{QStringLiteral("AB-12.x_y"), true},
                            Case{QStringLiteral("chair 12"), true}, Case{QString(50, QLatin1Char('a')), true},
                            Case{QString(51, QLatin1Char('a')), false}, Case{QStringLiteral("#1"), false},
                            Case{QStringLiteral("stuhl/1"), false}, Case{QStringLiteral("ы"), false},
                            // The hint allows spaces, not the other blanks.
                            Case{QStringLiteral("RN\tTAB"), false}, Case{QStringLiteral("LB\nRK"), false},
                            Case{QStringLiteral("CR\r"), false}}) {
        EXPECT_EQ(ValidateSku(row.sku, true), row.valid) << row.sku.toStdString();
    }
}

TEST(AskSku, TrimsAndAcceptsInnerSpacesAndTheEmptySku)
{
    auto boxes = ScriptedBoxes::Install();
    DialogScript script("VexaEditSKU", {Enter(QStringLiteral("  chair 12 ")), Enter(QStringLiteral("   "))});
    EXPECT_EQ(AskSku(QStringLiteral("old"), true), QStringLiteral("chair 12"));
    EXPECT_EQ(AskSku(QStringLiteral("old"), true), QString());
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST(AskSku, ARefusedSkuBringsTheDialogBackOnTheOldOne)
{
    for (const QString& bad : {QString(51, QLatin1Char('s')), QStringLiteral("#")}) {
        auto boxes = ScriptedBoxes::Install();
        QString shownAgain;
        DialogScript script("VexaEditSKU", {Enter(bad), Leave(&shownAgain)});
        EXPECT_EQ(AskSku(QStringLiteral("old-1"), true), QStringLiteral("old-1"));
        EXPECT_EQ(shownAgain, QStringLiteral("old-1"));
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{SkuError()});
    }
}

// A pasted tab or line break shows as a gap in the one-line field: it is
// kept as the space the user saw. Other control characters, which show as
// nothing, are taken out, the user is told, and the dialog comes back with
// what will be kept.
TEST(AskSku, PastedControlCharactersAreNeverSavedUnseen)
{
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript script("VexaEditSKU", {Enter(QStringLiteral("RN\tTAB"))});
        EXPECT_EQ(AskSku(QStringLiteral("old"), true), QStringLiteral("RN TAB"));
        EXPECT_TRUE(boxes->Texts().empty());
    }
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript script("VexaEditSKU", {Enter(QStringLiteral("LB\nRK"))});
        EXPECT_EQ(AskSku(QStringLiteral("old"), false), QStringLiteral("LB RK"));
    }
    {
        auto boxes = ScriptedBoxes::Install();
        QString shownAgain;
        DialogScript script("VexaEditSKU", {Enter(QStringLiteral("A\x01" "B\x7f")), [&](QWidget* dialog) {
                                                auto* edit = static_cast<VexaEditSKU*>(dialog);
                                                shownAgain = edit->GetSku();
                                                edit->SaveButton()->click();
                                            }});
        EXPECT_EQ(AskSku(QStringLiteral("old"), true), QStringLiteral("AB"));
        EXPECT_EQ(shownAgain, QStringLiteral("AB"));
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#ControlCharactersRemoved"))});
    }
}

// Types the text as a keyboard (or a keyboard-wedge reader) does, into the
// focused field of an active window, so that every press comes after its
// shortcut override: Shift down around each capital, every event the pace
// after the one before.
void TypeAsAKeyboard(QLineEdit* line, const QString& text, int paceMs)
{
    for (const QChar c : text) {
        const char key = c.toLatin1();
        if (c.isUpper()) {
            QTest::keyPress(line, Qt::Key_Shift, Qt::NoModifier, paceMs);
            QTest::keyPress(line, key, Qt::ShiftModifier, paceMs);
            QTest::keyRelease(line, key, Qt::ShiftModifier, paceMs);
            QTest::keyRelease(line, Qt::Key_Shift, Qt::NoModifier, paceMs);
        } else {
            QTest::keyPress(line, key, Qt::NoModifier, paceMs);
            QTest::keyRelease(line, key, Qt::NoModifier, paceMs);
        }
    }
}

// Typed into the SKU field through its scanner's filter at a reader's pace
// (8 ms an event or a key, and all at once), at a person's, and saved with
// the Save button or the Return key a reader ends with: what is checked and
// kept is what was typed, whether the scanner took the keys for a scan (the
// Return makes a short SKU one) or for typing. Save either waits until the
// field shows the SKU, or comes in the same event pass as the last key, as
// on a loaded machine where the click is handled before the scanner's
// timer: the scanner then still holds keys and hands them to the field
// before the click counts.
TEST(AskSku, ATypedSkuIsSavedAsTypedAtAnyPaceHoweverSoonSaveComes)
{
    struct Case
    {
        const char* sku;
        int paceMs;
        bool returnKey;
        bool atOnce; // Save right after the last key
    };
    const Case cases[] = {
        {"MESH-01", 8, false, false},      {"MESH-01", 8, true, false},      {"MESH-01", 0, false, false},
        {"MESH-01", 0, true, false},       {"MESH-01", 150, false, false},   {"MESH-01", 150, true, false},
        {"MESH-0001-XL", 8, false, false}, {"MESH-0001-XL", 0, true, false},
        {"HOLO-T5", 0, false, true},       {"HOLO-T5", 8, false, true},      {"HOLO-T5", 150, false, true},
        {"HOLO-T5", 0, true, true},        {"HOLO-T5", 8, true, true},       {"HOLO-T5", 150, true, true},
        {"MESH-0001-XL", 0, false, true},  {"MESH-0001-XL", 8, false, true},
    };
    for (const Case& row : cases) {
        const QString sku = QString::fromLatin1(row.sku);
        SCOPED_TRACE(testing::Message() << row.sku << " " << row.paceMs << " ms, Return " << row.returnKey
                                        << ", at once " << row.atOnce);
        auto boxes = ScriptedBoxes::Install();
        QString shownAtSave;
        int saves = 0;
        int scans = 0;
        DialogScript script("VexaEditSKU", {[&](QWidget* dialog) {
                                auto* edit = static_cast<VexaEditSKU*>(dialog);
                                auto* scanner = edit->SkuLine()->findChild<BarCodeScanner*>();
                                ASSERT_TRUE(scanner);
                                QObject::connect(scanner, &BarCodeScanner::BarCodeScanned, edit, [&] { ++scans; });
                                QObject::connect(edit->SaveButton(), &QPushButton::clicked, edit, [&, edit] {
                                    shownAtSave = edit->SkuLine()->text();
                                    ++saves;
                                });
                                QLineEdit* line = edit->SkuLine();
                                QApplication::setActiveWindow(edit);
                                line->setFocus();
                                line->selectAll();
                                if (row.atOnce) {
                                    screentest::TypeKeys(line, sku, row.paceMs);
                                    if (row.returnKey)
                                        QTest::keyClick(line, Qt::Key_Return);
                                    else
                                        QTest::mouseClick(edit->SaveButton(), Qt::LeftButton);
                                    return;
                                }
                                TypeAsAKeyboard(line, sku, row.paceMs);
                                if (row.returnKey) {
                                    // The dialog closes once the scanner lets the key through.
                                    QTest::keyClick(line, Qt::Key_Return, Qt::NoModifier, row.paceMs);
                                    return;
                                }
                                // Saved as soon as the field shows it, or as it stands when it never does.
                                const bool shown = QTest::qWaitFor([&] { return line->text() == sku; }, 5000);
                                EXPECT_TRUE(shown) << line->text().toStdString();
                                edit->SaveButton()->click();
                            },
                                                    Leave()});
        const QString saved = AskSku(QStringLiteral("old"), true);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(shownAtSave, sku);
        EXPECT_EQ(saved, sku);
        EXPECT_TRUE(boxes->Texts().empty()) << boxes->Texts().front().toStdString();
        EXPECT_EQ(script.StepsRun(), 1) << "saved at the first try";
        // Keys sent at once are a burst on any machine: with the Return the
        // short SKU is a scan, inserted whole; the long one is a scan either way.
        if (!row.atOnce && row.paceMs == 0 && (row.returnKey || sku.size() >= BarCodeScanner::kMinimumCodeLength)) {
            EXPECT_EQ(scans, 1);
        }
        if (row.paceMs == 150) {
            EXPECT_EQ(scans, 0);
        }
    }
}

TEST(SkuDialog, ButtonsFollowTheMode)
{
    VexaEditSKU skip(nullptr, true);
    VexaEditSKU cancel(nullptr, false);
    EXPECT_EQ(skip.SkipButton()->text(), TranslatorButton::Tr(QStringLiteral("Skip")));
    EXPECT_EQ(cancel.SkipButton()->text(), TranslatorButton::Tr(QStringLiteral("Cancel")));
    EXPECT_EQ(skip.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(skip.findChild<QLineEdit*>(QStringLiteral("txtSKU")));
}

TEST(SkuConflict, AnswersByButton)
{
    const auto user = User(QStringLiteral("maker"));
    struct Case
    {
        BoxAnswer answer;
        int result;
    };
    for (const Case& row : {Case{BoxAnswer::First, 0}, Case{BoxAnswer::Third, 1}, Case{BoxAnswer::Escape, 4}}) {
        auto boxes = ScriptedBoxes::Install({row.answer});
        QString sku = QStringLiteral("S-1");
        EXPECT_EQ(AskSkuConflict(QStringLiteral("m1"), sku, user), row.result);
        EXPECT_EQ(sku, QStringLiteral("S-1"));
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], BuildOverrideQuestion(QStringLiteral("m1"), QStringLiteral("S-1"), user));
    }

    // Rename: a new SKU, or the dialog left with the SKU as it was.
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        DialogScript script("VexaEditSKU", {Enter(QStringLiteral(" S-2 "))});
        QString sku = QStringLiteral("S-1");
        EXPECT_EQ(AskSkuConflict(QStringLiteral("m1"), sku, user), 2);
        EXPECT_EQ(sku, QStringLiteral("S-2"));
    }
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        QString shown;
        DialogScript script("VexaEditSKU", {Leave(&shown)});
        QString sku = QStringLiteral("S-1");
        EXPECT_EQ(AskSkuConflict(QStringLiteral("m1"), sku, user), 2);
        EXPECT_EQ(sku, QStringLiteral("S-1"));
    }

    // Without a user nothing is asked.
    auto boxes = ScriptedBoxes::Install();
    QString sku = QStringLiteral("S-1");
    EXPECT_EQ(AskSkuConflict(QStringLiteral("m1"), sku, nullptr), 4);
    EXPECT_EQ(AskSkuConflict(QStringLiteral("m1"), sku, std::make_shared<UserInfo>()), 4);
    EXPECT_FALSE(AskOverrideModel(QStringLiteral("m1"), sku, nullptr));
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST(SkuConflict, OverrideQuestionEscapesWhatComesFromTheCloud)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const auto user = User(QStringLiteral("<b>maker</b>"));
    const QString text = BuildOverrideQuestion(QStringLiteral("m<i>1"), QStringLiteral("S&1"), user);
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<i>")));
    EXPECT_TRUE(text.contains(QStringLiteral("%3Cb%3Emaker%3C%2Fb%3E/m%3Ci%3E1"))) << text.toStdString();

    auto yes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::Second});
    EXPECT_TRUE(AskOverrideModel(QStringLiteral("m1"), QStringLiteral("S"), user));
    EXPECT_FALSE(AskOverrideModel(QStringLiteral("m1"), QStringLiteral("S"), user));
}

// An account the cloud named with neither alias nor id has no model page:
// the question names the model by its id, as text, and links nowhere.
TEST(SkuConflict, WithoutAnOwnerTheQuestionNamesTheModelWithoutALink)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    auto nobody = std::make_shared<UserInfo>();
    nobody->jwt = QStringLiteral("token-a");
    const QString text = BuildOverrideQuestion(QStringLiteral("m-17"), QStringLiteral("S-1"), nobody);
    EXPECT_FALSE(text.contains(QStringLiteral("//"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("http"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("m-17"))) << text.toStdString();
}

TEST(ClientToken, SignedInUserOrTheAccountOfTheToken)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    velmoratest::UsersPeer::Account other;
    other.username = QStringLiteral("other@x.org");
    other.alias = QStringLiteral("other");
    peer.Users().AddAccount(other);
    const QString token = peer.Users().IssueToken(other.username);

    const auto signedIn = User(QStringLiteral("maker"));
    signedIn->jwt = QStringLiteral("token-a");
    RegService::Instance().SetCurrentUser(signedIn);
    EXPECT_EQ(UserForClientToken(QStringLiteral("token-a")), signedIn);
    EXPECT_EQ(peer.Users().RequestCount(), 0) << "the signed-in user's own token asks nothing";

    const auto fetched = UserForClientToken(token);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->alias, QStringLiteral("other"));
    EXPECT_EQ(fetched->username, other.username);
    EXPECT_EQ(fetched->jwt, token);
    EXPECT_EQ(fetched->tokenType, QStringLiteral("Bearer"));
    const auto requests = peer.RequestsTo("GET", "/api/users/me");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, QByteArray("/api/users/me?includePlan"));
    EXPECT_EQ(requests[0].headers.value("authorization"), "Bearer " + token.toUtf8());

    // A refused token gives an empty record after one request.
    peer.Users().FailNext({velmoratest::CloudPeer::ApiError(401, "authorization required", 401)});
    const auto refused = UserForClientToken(QStringLiteral("TOKEN-A"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->jwt.isEmpty());
    EXPECT_TRUE(refused->id.isEmpty());
    EXPECT_EQ(peer.Users().RequestCount(), 2);

    RegService::Instance().SetCurrentUser(nullptr);
}

} // namespace
