// The polling presenters on the loopback cloud: the upload dialog's answers
// (left, an unusable token, accepted) and the batch's fixed options.
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensManager.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/cloud/upload3dview/Upload3DViewBatchPollingPresenter.h"
#include "screens/cloud/upload3dview/Upload3DViewPollingPresenter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/support/UsersPeer.h"
#include "widgets/inputs/ToggleButton.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using cloud::model3dview::PollingResult;
using screentest::ScriptedBoxes;
using velmoratest::CloudDialogFixture;
using velmoratest::CloudPeer;
using velmoratest::ShowScript;

// What the pipeline puts into the result before it asks: the session's
// options, a fill colour the operator picked and a white page.
PollingResult SessionResult()
{
    // The values serve as markers: each test checks after Poll which of them survived and which
    // were replaced.
    PollingResult result;
    auto& view = result.viewDescription;
    view.name = "session-name";
    view.backgroundColorText = "#FFFFFF";
    view.useMasks = true;
    // Red, green and blue come first, so these bytes are the colour #12AB3C that the accepted
    // dialog is expected to turn into the page.
    view.color = {{0x12, 0xAB, 0x3C, 0xFF}};
    view.playerSettings.startViewFrame = 12;
    // It starts as false, so a true after Poll can only have been written by Poll.
    view.arFlag = false;
    // A user is already set on entry, so the tests can tell whether Poll cleared it, replaced it
    // or left it standing.
    result.user = velmoratest::MakeCloudUser(QStringLiteral("stale"), QStringLiteral("old"));
    return result;
}

// Adds a stored client token to the loopback cloud dialogs. The sign-in gate and the accounts
// directory outlive a single test, so TearDown resets both whether or not the test touched them.
class PollingTest : public CloudDialogFixture
{
protected:
    // A client token "shop" of another account in the signed-in user's store.
    QString StoreClientToken()
    {
        // The account has to be known to the peer before a token can be issued for its username.
        velmoratest::UsersPeer::Account other;
        other.username = QStringLiteral("other@x.org");
        other.alias = QStringLiteral("other");
        m_peer.Users().AddAccount(other);
        const QString token = m_peer.Users().IssueToken(other.username);
        // Leftover stores are wiped first, so Load starts from nothing and "shop" cannot collide
        // with an earlier entry.
        QDir(DataPaths::AccountsDir()).removeRecursively();
        SignInGate::Instance().SetState(1);
        UserTokensManager store;
        store.SetUser(*m_user);
        store.Load();
        // The manager is local to this method, so the token has to be saved to outlast it. A
        // failure here is reported at its source instead of as a missing combo entry later.
        EXPECT_TRUE(store.AddToken(QStringLiteral("shop"), token));
        EXPECT_TRUE(store.Save());
        return token;
    }
    void TearDown() override
    {
        // The gate is a singleton and would carry state 1 into the next test. The base fixture is
        // torn down last, after the cleanup that belongs to this class.
        SignInGate::Instance().SetState(0);
        QDir(DataPaths::AccountsDir()).removeRecursively();
        CloudDialogFixture::TearDown();
    }
};

TEST_F(PollingTest, ALeftDialogReturnsFourAndHandsBackThePlayerAndHologramChoices)
{
    auto boxes = ScriptedBoxes::Install();
    // Both scripts must be in place before Poll, because the dialog's own script opens the
    // advanced options by clicking their button.
    ShowScript advanced("AdvancedUploadOptionsView", {[](QWidget* widget) {
                            widget->findChild<ToggleButton*>(QStringLiteral("chbAutorotation"))->SetChecked(true);
                            widget->findChild<QSlider*>(QStringLiteral("sliderAutoRotationTime"))->setValue(133);
                            widget->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
                        }});
    ShowScript dialog("UploadDialogView", {[](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          view->TitleEdit()->setText(QStringLiteral("typed"));
                          view->AdvancedButton()->click();
                          // The advanced options were saved but the upload itself is refused,
                          // which is what separates the choices handed back from the typed title
                          // that is dropped.
                          view->reject();
                      }});
    PollingResult result = SessionResult();
    Upload3DViewPollingPresenter presenter;
    EXPECT_EQ(presenter.Poll(result), cloud::model3dview::PollingUserCanceled);
    EXPECT_EQ(dialog.StepsRun(), 1);
    // The stale user from the session must not survive a cancel, or a caller could go on with an
    // account nobody confirmed.
    EXPECT_FALSE(result.user);
    EXPECT_EQ(result.viewDescription.name, QByteArray("session-name")) << "the typed title is not taken";
    EXPECT_EQ(result.viewDescription.playerSettings.startViewFrame, 12);
    // Slider position 133 gives 133 * 0.1 + 2.0 = 15.3, and ttc is a tenth of that, 1.53.
    EXPECT_DOUBLE_EQ(result.viewDescription.playerSettings.autoRotateTime, 133 * 0.1 + 2.0);
    EXPECT_DOUBLE_EQ(result.viewDescription.playerSettings.ttc, (133 * 0.1 + 2.0) / 10.0);
    EXPECT_TRUE(result.viewDescription.arFlag) << "the dialog's hologram choice";
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(PollingTest, AClientTokenThePeerRefusesEndsWithTheTokenProblem)
{
    // The token is stored before Poll so that the dialog's account list can offer "shop".
    StoreClientToken();
    auto boxes = ScriptedBoxes::Install();
    ShowScript dialog("UploadDialogView", {[this](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          auto* accounts = view->TokensWidget()->findChild<QComboBox*>();
                          ASSERT_TRUE(accounts);
                          // findText gives -1 for a missing entry, which would clear the
                          // selection, so the scenario depends on the token having been stored
                          // under exactly this name.
                          accounts->setCurrentIndex(accounts->findText(QStringLiteral("shop")));
                          // The token was fine when chosen; by the upload
                          // its account answers 401.
                          m_peer.Users().FailNext({CloudPeer::ApiError(401, "authorization required", 401),
                                                   CloudPeer::ApiError(401, "authorization required", 401)});
                          // The refusals are queued before the click, so the requests it sets off
                          // meet them. Queued any earlier, they could be used up by requests made
                          // while the dialog opens.
                          view->UploadButton()->click();
                      }});
    PollingResult result = SessionResult();
    Upload3DViewPollingPresenter presenter;
    EXPECT_EQ(presenter.Poll(result), cloud::model3dview::PollingUserTokenProblem);
    EXPECT_EQ(dialog.StepsRun(), 1);
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_FALSE(texts.empty());
    // Just the last message is checked, so other boxes may come before it.
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("#UserTokenProblem"))) << texts.back().toStdString();
    // Either a null user or an invalid one passes; what must not come back is a usable account.
    EXPECT_FALSE(result.user && result.user->IsValid());
}

TEST_F(PollingTest, AnAcceptedDialogWritesItsOptionsBackWithTheFillColourAsThePage)
{
    auto boxes = ScriptedBoxes::Install();
    ShowScript dialog("UploadDialogView", {[](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          view->TitleEdit()->setText(QStringLiteral("Chair"));
                          view->SkuEdit()->clear();
                          view->UploadButton()->click();
                      }});
    PollingResult result = SessionResult();
    Upload3DViewPollingPresenter presenter;
    // This and the next check are fatal because the lines below dereference the user.
    ASSERT_EQ(presenter.Poll(result), cloud::model3dview::PollingOk);
    ASSERT_TRUE(result.user);
    // The signed-in account has taken the place of the stale one that the session brought along.
    EXPECT_EQ(result.user->id, QStringLiteral("user-7"));
    EXPECT_EQ(result.viewDescription.name, QByteArray("Chair"));
    EXPECT_TRUE(result.viewDescription.useMasks);
    // The fill colour, matched to what the pages' JPEG encoding makes of it.
    const QByteArray page = result.viewDescription.backgroundColorText;
    // The session's page was #FFFFFF, so a match shows that the text was rebuilt from the colour
    // bytes.
    EXPECT_EQ(page, cloud::CloudUtils::GetJpegBackgroundColor("#12AB3C"));
    const QColor shown(QString::fromLatin1(page));
    ASSERT_TRUE(shown.isValid()) << page.constData();
    // One pixel through the JPEG coder moves by a few steps, never to white.
    EXPECT_NEAR(shown.red(), 0x12, 32);
    // The tolerance still rules out white: green 0xAB is 171, so 139 to 203 passes and 255 does
    // not. Red ends at 50 and blue at 92.
    EXPECT_NEAR(shown.green(), 0xAB, 32);
    EXPECT_NEAR(shown.blue(), 0x3C, 32);
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(PollingTest, TheBatchFormTakesItsOwnOptionsAndAccountWithoutADialog)
{
    auto boxes = ScriptedBoxes::Install();
    // No dialog is expected. Should one open after all, the script closes it and StepsRun counts
    // it, so the test fails instead of waiting.
    ShowScript dialog("UploadDialogView", {[](QWidget* widget) { static_cast<UploadDialogView*>(widget)->reject(); }});
    UploadDialogOptions options;
    options.title = QStringLiteral("Batch chair");
    options.backgroundColor = QStringLiteral("#204060");
    options.fillBackground = true;
    // With filling on and a red part of 0xEE, the fill colour differs from #204060, so the page
    // check below can tell the two apart.
    options.fillColor.red = 0xEE;
    options.player.startViewFrame = 3;
    const SharedUserInfo shop = velmoratest::MakeCloudUser(QStringLiteral("shop-1"), QStringLiteral("shop"));
    {
        Upload3DViewBatchPollingPresenter presenter(options, shop);
        PollingResult result = SessionResult();
        ASSERT_EQ(presenter.Poll(result), cloud::model3dview::PollingOk);
        // Shared pointers compare by address, so this asks for the very account object given to
        // the constructor, not an equal copy.
        EXPECT_EQ(result.user, shop);
        EXPECT_EQ(result.viewDescription.name, QByteArray("Batch chair"));
        // The batch's 3 wins over the session's 12.
        EXPECT_EQ(result.viewDescription.playerSettings.startViewFrame, 3);
        EXPECT_EQ(result.viewDescription.backgroundColorText, cloud::CloudUtils::GetJpegBackgroundColor("#204060"))
            << "the fill colour is not the page";
    }
    // Two ways to be unusable: no user at all, and a user object with nothing filled in.
    for (const SharedUserInfo& unusable : {SharedUserInfo(), std::make_shared<UserInfo>()}) {
        Upload3DViewBatchPollingPresenter presenter(options, unusable);
        PollingResult result = SessionResult();
        EXPECT_EQ(presenter.Poll(result), cloud::model3dview::PollingUserTokenProblem);
    }
    EXPECT_EQ(dialog.StepsRun(), 0);
    const std::vector<QString> texts = boxes->Texts();
    // One message for each unusable account, so the accepted run must have shown none. The size
    // check is fatal because the loop alone would pass on an empty list.
    ASSERT_EQ(texts.size(), 2u);
    for (const QString& text : texts)
        EXPECT_TRUE(text.startsWith(QStringLiteral("#UserTokenProblem"))) << text.toStdString();
}

} // namespace
