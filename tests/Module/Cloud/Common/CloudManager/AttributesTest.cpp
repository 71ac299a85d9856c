#include "tests/Module/Cloud/Common/CloudManager/ManagerFixture.h"

#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/cloud/upload/VexaUpdateAccessDlg.h"
#include "widgets/choosers/ComboBoxAccess.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::ManagerFixture;
using velmoratest::ShowScript;
using velmoratest::UploadReply;
using velmoratest::UrlsReply;

using AttributesTest = ManagerFixture;

QString WriteBackground(velmoratest::TempDir& dir)
{
    const QString path = QString::fromStdString(dir.File("studio.jpg"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'j'));
    return path;
}

TEST_F(AttributesTest, UploadBackgroundAnswersTheFirstUrlOrShowsTheError)
{
    velmoratest::TempDir dir;
    const QString path = WriteBackground(dir);
    m_peer.ScriptFiles({UploadReply("bg-1", {m_peer.SimpleStorageUri("bg-1")})});
    m_peer.ScriptInfo("user-7", "bg-1", {CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("bg-1", {UrlsReply(R"(["https://cdn.example/bg/1.jpg","https://cdn.example/bg/2.jpg"])")});
    auto boxes = ScriptedBoxes::Install();
    QString url;
    EXPECT_TRUE(m_manager->UploadBackground(path, url));
    EXPECT_EQ(url, QStringLiteral("https://cdn.example/bg/1.jpg"));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("#BackgroundUploaded")});

    // Uploaded, but no address to show it at: the error box, false.
    m_peer.ScriptFiles({UploadReply("bg-2", {m_peer.SimpleStorageUri("bg-2")})});
    m_peer.ScriptInfo("user-7", "bg-2", {CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("bg-2", {UrlsReply("[]")});
    url = QStringLiteral("kept");
    EXPECT_FALSE(m_manager->UploadBackground(path, url));
    EXPECT_EQ(url, QStringLiteral("kept"));
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_EQ(boxes->Texts()[1], QStringLiteral("#ServiceUnavailable")); // the empty error's user text

    // A refused upload shows the cloud's reason.
    m_peer.ScriptFiles({CloudPeer::ApiError(403, "Quota exceeded", 403)});
    EXPECT_FALSE(m_manager->UploadBackground(path, url));
    ASSERT_EQ(boxes->Texts().size(), 3u);
    EXPECT_TRUE(boxes->Texts()[2].contains(QStringLiteral("Quota exceeded"))) << boxes->Texts()[2].toStdString();
}

ShowScript::Step EnterSku(const QString& sku, QString* seen = nullptr)
{
    return [=](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        if (seen)
            *seen = view->SkuEdit()->text();
        view->SkuEdit()->setText(sku);
        view->TitleEdit()->setText(QStringLiteral("edited"));
        view->UploadButton()->click();
    };
}

ShowScript::Step LeaveDialog(QString* seenSku, QString* seenName)
{
    return [=](QWidget* widget) {
        auto* view = static_cast<UploadDialogView*>(widget);
        *seenSku = view->SkuEdit()->text();
        *seenName = view->TitleEdit()->text();
        view->reject();
    };
}

TEST_F(AttributesTest, EditUploadAttributesSettlesASkuInUse)
{
    const QByteArray inUse = R"({"data":{"id":"m-used","attributes":{}}})";
    m_peer.ScriptInfo("user-7", "NEW-1", {CloudPeer::Json(200, inUse)});

    // No to the override: the dialog again with the changes, then left.
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        QString seenSku, seenName;
        ShowScript script("UploadDialogView", {EnterSku(QStringLiteral("NEW-1")), LeaveDialog(&seenSku, &seenName)});
        CloudModelParams attributes;
        attributes.alias = QStringLiteral("OLD");
        QString overrideId;
        EXPECT_FALSE(m_manager->EditUploadAttributes(attributes, overrideId, 0, 0));
        EXPECT_EQ(script.StepsRun(), 2);
        EXPECT_EQ(seenSku, QStringLiteral("NEW-1"));
        EXPECT_EQ(seenName, QStringLiteral("edited"));
        EXPECT_TRUE(overrideId.isEmpty());
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_TRUE(boxes->Texts()[0].startsWith(QStringLiteral("#OverrideModelQuestion")));
    }
    // Yes: the existing model is the one to override.
    {
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        ShowScript script("UploadDialogView", {EnterSku(QStringLiteral("NEW-1"))});
        CloudModelParams attributes;
        attributes.alias = QStringLiteral("OLD");
        QString overrideId;
        EXPECT_TRUE(m_manager->EditUploadAttributes(attributes, overrideId, 1, 0));
        EXPECT_EQ(overrideId, QStringLiteral("m-used"));
        EXPECT_EQ(attributes.alias, QStringLiteral("NEW-1"));
        EXPECT_EQ(attributes.name, QStringLiteral("edited"));
    }
    // The SKU left as it was needs no look-up; a free one passes.
    const size_t lookups = CountRequests("GET", "/api/files/info/");
    {
        ShowScript script("UploadDialogView", {EnterSku(QStringLiteral("OLD"))});
        CloudModelParams attributes;
        attributes.alias = QStringLiteral("OLD");
        QString overrideId;
        EXPECT_TRUE(m_manager->EditUploadAttributes(attributes, overrideId, 0, 0));
        EXPECT_EQ(CountRequests("GET", "/api/files/info/"), lookups);
    }
    m_peer.ScriptInfo("user-7", "FREE-1", {CloudPeer::ApiError(404, "Not found", 404)});
    {
        auto boxes = ScriptedBoxes::Install();
        ShowScript script("UploadDialogView", {EnterSku(QStringLiteral("FREE-1"))});
        CloudModelParams attributes;
        QString overrideId;
        EXPECT_TRUE(m_manager->EditUploadAttributes(attributes, overrideId, 0, 0));
        EXPECT_TRUE(overrideId.isEmpty());
        EXPECT_TRUE(boxes->Texts().empty());
    }
}

TEST_F(AttributesTest, ChangeListingTypeAndTheSkuRule)
{
    CloudModelParams attributes;
    attributes.access = 1;
    {
        ShowScript script("VexaUpdateAccessDlg", {[](QWidget* widget) {
                              auto* dialog = static_cast<VexaUpdateAccessDlg*>(widget);
                              EXPECT_EQ(dialog->AccessBox()->currentText(), QStringLiteral("Unlisted"));
                              EXPECT_EQ(dialog->GetAccess(), 1);
                              dialog->AccessBox()->setCurrentIndex(2);
                              dialog->CancelButton()->click();
                          }});
        EXPECT_FALSE(m_manager->ChangeListingType(attributes));
        EXPECT_EQ(attributes.access, 1);
    }
    {
        ShowScript script("VexaUpdateAccessDlg", {[](QWidget* widget) {
                              auto* dialog = static_cast<VexaUpdateAccessDlg*>(widget);
                              dialog->AccessBox()->setCurrentIndex(2);
                              dialog->UpdateButton()->click();
                          }});
        EXPECT_TRUE(m_manager->ChangeListingType(attributes));
        EXPECT_EQ(attributes.access, 2);
    }
    {
        // Update without touching the box keeps the preset.
        ShowScript script("VexaUpdateAccessDlg", {[](QWidget* widget) {
                              const QImage shot = velmoratest::SaveScreenshot(widget, QStringLiteral("listing-type"));
                              EXPECT_FALSE(shot.isNull());
                              static_cast<VexaUpdateAccessDlg*>(widget)->UpdateButton()->click();
                          }});
        EXPECT_TRUE(m_manager->ChangeListingType(attributes));
        EXPECT_EQ(attributes.access, 2);
    }

    auto boxes = ScriptedBoxes::Install();
    EXPECT_TRUE(m_manager->CheckSkuFormat(QStringLiteral("CH-01.a")));
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_FALSE(m_manager->CheckSkuFormat(QStringLiteral("bad/sku?")));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].startsWith(QStringLiteral("#SKUWrongFormat"))) << boxes->Texts()[0].toStdString();
}

} // namespace
