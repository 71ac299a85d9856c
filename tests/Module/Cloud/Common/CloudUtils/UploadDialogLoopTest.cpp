/*
 * Plays a user through the cloud upload dialog and checks what ShowUploadDialog hands back.
 * ShowScript steps act on a dialog when it appears, ScriptedBoxes answers the message boxes, and
 * the peer answers the SKU look-ups and keeps the requests for counting. All of these have to be
 * in place before ShowUploadDialog is called, since the whole conversation takes place inside that
 * call. Afterwards the tests compare the return value, the parameters, the chosen account and the
 * model to replace.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"

#include "widgets/inputs/ToggleButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::CloudDialogFixture;
using velmoratest::CloudPeer;
using velmoratest::ShowScript;

// What a run of the upload dialog saw when it appeared.
struct Seen
{
    QString name;
    QString sku;
};

// A step that fills in the dialog and presses Upload. A null name stands for "Chair"; an empty
// name that is not null is typed as it is.
ShowScript::Step Enter(const QString& sku, Seen* seen = nullptr, const QString& name = QString())
{
    // Captured by value, because the step runs after Enter has returned. Only the Seen pointer is
    // copied, so its target must outlive the script.
    return [=](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        // Read before the fields are overwritten, so it holds what the dialog showed on opening.
        if (seen)
            *seen = {view->TitleEdit()->text(), view->SkuEdit()->text()};
        view->TitleEdit()->setText(name.isNull() ? QStringLiteral("Chair") : name);
        view->SkuEdit()->setText(sku);
        view->UploadButton()->click();
    };
}

// A step that notes the shown name and SKU and then closes the dialog without uploading.
ShowScript::Step Leave(Seen* seen = nullptr)
{
    return [=](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        if (seen)
            *seen = {view->TitleEdit()->text(), view->SkuEdit()->text()};
        view->reject();
    };
}

CloudPeer::Response ModelWithId(const QByteArray& id)
{
    // The raw strings end just inside the quotes around the id: "m-1" gives
    // {"data":{"id":"m-1","attributes":{"status":"processed"}}}.
    return CloudPeer::Json(200, R"({"data":{"id":")" + id + R"(","attributes":{"status":"processed"}}})");
}

using UploadDialogLoopTest = CloudDialogFixture;

// The SKU look-up and the replace question decide whether the dialog
// comes back; "Yes" names the model to replace and deletes nothing: it
// goes only once its replacement is stored.
TEST_F(UploadDialogLoopTest, SkuLookupsAndTheReplaceQuestionDecideWhetherTheDialogComesBack)
{
    struct Case
    {
        const char* name;
        QByteArray sku;
        // Not empty when the peer shall report a model already stored under this SKU.
        QByteArray existingId;
        std::deque<BoxAnswer> answers;
        bool expected;
        // 2 only where the answer No sends the user back to the dialog.
        int dialogShows;
        std::vector<QString> boxPrefixes;
        // Also selects the scripted reply below: without an existing id, 5 means a 500 and 1 means
        // a 404. A look-up that gets a 500 is repeated until five requests are made, while a 404
        // is accepted at the first.
        size_t lookups;
        // The id expected in the replacement; empty when nothing is to be replaced.
        QByteArray replaced;
    };
    const Case cases[] = {
        {"empty SKU: no lookup", "", "", {}, true, 1, {}, 0, ""},
        {"SKU in use, No: dialog again, then left", "CH-1", "m-1", {BoxAnswer::Second}, false, 2,
         {QStringLiteral("#OverrideModelQuestion")}, 1, ""},
        {"SKU in use, Yes: the upload goes on to replace it", "CH-4", "m-4", {BoxAnswer::First}, true, 1,
         {QStringLiteral("#OverrideModelQuestion")}, 1, "m-4"},
        {"lookup answers 500: problem box, upload goes on", "CH-5", "", {}, true, 1,
         {QStringLiteral("#SKUCheckProblem\n")}, 5, ""},
        {"lookup answers 404: nothing shown", "CH-6", "", {}, true, 1, {}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case with a look-up has its own SKU, so neither the scripted replies nor the
        // request counts of one case mix with those of another.
        if (!c.existingId.isEmpty())
            m_peer.ScriptInfo("user-7", c.sku, {ModelWithId(c.existingId)});
        else if (c.lookups == 5)
            m_peer.ScriptInfo("user-7", c.sku, {CloudPeer::Json(500, "{}")});
        else if (c.lookups == 1)
            m_peer.ScriptInfo("user-7", c.sku, {CloudPeer::ApiError(404, "Not found", 404)});
        auto boxes = ScriptedBoxes::Install(c.answers);
        Seen second;
        // Leave is scripted for every case but runs only if the dialog comes back; StepsRun then
        // gives 2 instead of 1.
        ShowScript script("UploadDialogView", {Enter(QString::fromUtf8(c.sku), nullptr, QStringLiteral("Chair")),
                                               Leave(&second)});
        CloudModelParams params;
        params.name = QStringLiteral("before");
        SharedUserInfo chosen;
        // Filled beforehand, so cases without a replacement show that both fields are cleared and
        // no old model id is carried into the upload.
        cloud::ModelReplacement replacement{QStringLiteral("stale"), QStringLiteral("stale")};
        EXPECT_EQ(cloud::CloudUtils::ShowUploadDialog(params, chosen, 0, replacement), c.expected);
        EXPECT_EQ(script.StepsRun(), c.dialogShows);
        // Stops here on null, because the next line dereferences the account.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, QStringLiteral("user-7"));
        if (c.dialogShows == 2) {
            // The dialog came back with what the user had entered.
            EXPECT_EQ(second.sku, QString::fromUtf8(c.sku));
            EXPECT_EQ(second.name, QStringLiteral("Chair"));
        } else {
            // An accepted dialog writes its fields into the parameters, replacing the name
            // "before".
            EXPECT_EQ(params.alias, QString::fromUtf8(c.sku));
            EXPECT_EQ(params.name, QStringLiteral("Chair"));
        }
        EXPECT_EQ(replacement.oldModelId, QString::fromUtf8(c.replaced));
        // The SKU is set only together with a model id: CH-5 and CH-6 were typed and accepted, yet
        // leave it empty.
        EXPECT_EQ(replacement.sku, c.replaced.isEmpty() ? QString() : QString::fromUtf8(c.sku));
        // An empty SKU has no look-up path of its own to count; the total after the loop covers
        // that case.
        if (!c.sku.isEmpty()) {
            EXPECT_EQ(CountRequests("GET", CloudPeer::InfoPath("user-7", c.sku)), c.lookups);
        }
        const std::vector<QString> texts = boxes->Texts();
        // The loop below indexes both lists by the same counter, so unequal sizes have to end the
        // test first.
        ASSERT_EQ(texts.size(), c.boxPrefixes.size());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(c.boxPrefixes[i])) << texts[i].toStdString();
    }
    // The empty SKU asked nothing at all, and nothing was deleted.
    EXPECT_EQ(CountRequests("GET", "/api/files/info/user-7/"), 1u + 1u + 5u + 1u);
    // Checked after all cases, including the one where the user agreed to replace m-4.
    EXPECT_EQ(CountRequests("DELETE", "/api/files/"), 0u);
}

TEST_F(UploadDialogLoopTest, ALeftDialogKeepsTheParamsButTakesTheAdvancedChoices)
{
    // The advanced dialog opens from inside the upload dialog's step, so both scripts must exist
    // before the upload dialog is shown.
    ShowScript advanced("AdvancedUploadOptionsView", {[](QWidget* widget) {
                            widget->findChild<ToggleButton*>(QStringLiteral("chbAutorotation"))->SetChecked(true);
                            widget->findChild<QSlider*>(QStringLiteral("sliderAutoRotationTime"))->setValue(133);
                            widget->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
                        }});
    ShowScript script("UploadDialogView", {[](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          view->TitleEdit()->setText(QStringLiteral("typed"));
                          view->AdvancedButton()->click();
                          // Leaving drops the typed name, but not the choices already saved in the
                          // advanced dialog.
                          view->reject();
                      }});
    CloudModelParams params;
    params.name = QStringLiteral("kept");
    params.startViewFrame = 12;
    SharedUserInfo chosen;
    cloud::ModelReplacement replacement;
    EXPECT_FALSE(cloud::CloudUtils::ShowUploadDialog(params, chosen, 1, replacement));
    EXPECT_EQ(params.name, QStringLiteral("kept"));
    EXPECT_TRUE(params.arEnabled);
    EXPECT_EQ(params.startViewFrame, 12);
    // Slider position 133 means 133 * 0.1 + 2 = 15.3 for the rotation time, and a tenth of that,
    // 1.53, for ttc.
    EXPECT_DOUBLE_EQ(params.autoRotateTime, 133 * 0.1 + 2.0);
    EXPECT_DOUBLE_EQ(params.ttc, (133 * 0.1 + 2.0) / 10.0);
    // Upload was never pressed, so no account is chosen. In the look-up test the dialog left after
    // No had been accepted once, and there the account is set.
    EXPECT_FALSE(chosen);
    EXPECT_EQ(CountRequests("GET", "/api/files/info/"), 0u);
}

TEST_F(UploadDialogLoopTest, WithoutAUsableAccountTheLoopLetsTheCallerReport)
{
    RegService::Instance().SetCurrentUser(nullptr);
    ShowScript script("UploadDialogView", {Enter(QStringLiteral("CH-9"))});
    CloudModelParams params;
    // An account left over from earlier must be cleared, or the caller would upload to it.
    SharedUserInfo chosen = velmoratest::MakeCloudUser(QStringLiteral("stale"), QString());
    cloud::ModelReplacement replacement;
    // True with a null account: the caller has to test the account before using it. The typed SKU
    // is not looked up, as there is no account to look it up for.
    EXPECT_TRUE(cloud::CloudUtils::ShowUploadDialog(params, chosen, 0, replacement));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(CountRequests("GET", "/api/files/info/"), 0u);
}

TEST_F(UploadDialogLoopTest, ScreenshotOfTheUploadDialog)
{
    // The language is set before the dialog is created, so its texts are built in that language.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    ShowScript script("UploadDialogView", {[](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          view->SetTags({QStringLiteral("chair"), QStringLiteral("oak")});
                          view->DescriptionEdit()->setPlainText(QStringLiteral("Oak chair, scanned on the turntable."));
                          // Taken inside the step, while the dialog is still shown.
                          const QImage image = velmoratest::SaveScreenshot(view, QStringLiteral("upload-dialog"));
                          EXPECT_GE(image.width(), 400);
                          view->reject();
                      }});
    CloudModelParams params;
    params.name = QStringLiteral("Chair");
    params.alias = QStringLiteral("CH-01");
    params.backgroundColor = QStringLiteral("#FFFFFF");
    params.zoom = true;
    SharedUserInfo chosen;
    cloud::ModelReplacement replacement;
    EXPECT_FALSE(cloud::CloudUtils::ShowUploadDialog(params, chosen, 0, replacement));
    // The checks inside the step count only if it ran; without this line a dialog that never
    // appeared would go unnoticed.
    EXPECT_EQ(script.StepsRun(), 1);
}

} // namespace
