/*
 * Follows an upload record from CloudModelParams into UploadDialogOptions, through the form and
 * back. The conversion and picture helpers are tested by themselves. The presenter tests set the
 * options, open the dialog with a script that edits and closes it, and then compare what the
 * presenter or CloudUtils hands back. The fixture's peer plays the cloud: its replies are queued
 * before the dialog opens, and the requests it received are examined afterwards. The language, the
 * sign-in state and the accounts folder lie outside the presenter, so tests that depend on them
 * set them first.
 */
#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensManager.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/AdvancedUploadOptionsView.h"
#include "screens/cloud/upload/UploadDialogInteractor.h"
#include "screens/cloud/upload/UploadDialogPresenter.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UsersPeer.h"
#include "widgets/choosers/ComboBoxAccess.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/inputs/ToggleButton.h"

#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using velmoratest::CloudDialogFixture;
using velmoratest::CloudPeer;
using velmoratest::ShowScript;

// Red where the source's first half lies, blue in the second: where the
// colours meet tells which part of the picture was kept.
QImage TwoHalves(int width, int height, bool leftRight)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The border lies at half the width or height. In a picture 64 wide, columns 0 to 31 are red
    // and 32 to 63 blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((leftRight ? x < width / 2 : y < height / 2) ? qRgb(255, 0, 0) : qRgb(0, 0, 255)));
    return image;
}

bool IsRed(QRgb pixel)
{
    // Smooth scaling blends the colours near the border, so a wide margin is used instead of an
    // exact comparison.
    return qRed(pixel) > 200 && qBlue(pixel) < 50;
}

TEST(UploadDialogRecord, TitleTagsAndCoverScaling)
{
    // Each run of white space, tabs and line breaks included, becomes one space, and the ends are
    // trimmed.
    EXPECT_EQ(NormalizeTitle(QStringLiteral("  Chair\tblack\nnew ")), QStringLiteral("Chair black new"));
    // The pieces are trimmed and put in lower case before duplicates are dropped. That makes the
    // later "a" equal to "A", and the two empty pieces at the end vanish.
    EXPECT_EQ(SplitTags(QStringLiteral("A, b ,a,,"), QStringLiteral(",")), (QStringList{"a", "b"}));

    // 1000 x 500 into 400 x 400: scaled to 800 x 400, kept from x 200, so
    // the halves meet at x 200 of the result.
    const QImage wide = ScaleToCover(TwoHalves(1000, 500, true), QSize(400, 400));
    // The size is asserted first because the pixels read next have to lie inside the picture.
    ASSERT_EQ(wide.size(), QSize(400, 400));
    // The two points lie 10 pixels to either side of the border. A cut that began at the left edge
    // would put the border at x 400, and the point at 210 would still be red.
    EXPECT_TRUE(IsRed(wide.pixel(190, 200)));
    EXPECT_FALSE(IsRed(wide.pixel(210, 200)));
    // 300 x 900 into 400 x 300: scaled to 400 x 1200, kept from y 450.
    const QImage tall = ScaleToCover(TwoHalves(300, 900, false), QSize(400, 300));
    ASSERT_EQ(tall.size(), QSize(400, 300));
    // In the scaled picture the halves meet at y 600, which is 600 - 450 = 150 in the result. The
    // points at 140 and 160 lie on either side of it.
    EXPECT_TRUE(IsRed(tall.pixel(200, 140)));
    EXPECT_FALSE(IsRed(tall.pixel(200, 160)));
}

TEST(UploadDialogRecord, ConversionCarriesEveryFieldBothWays)
{
    // The type, access, rotation mode and rotation time are all different numbers, so a value that
    // ended up in the wrong field would show.
    CloudModelParams params;
    params.modelType = 3;
    params.name = QStringLiteral("Chair");
    params.alias = QStringLiteral("CH-1");
    params.tags = QStringList{"oak"};
    params.access = 1;
    params.backgroundImage = QStringLiteral("https://x.example/bg.png");
    params.backgroundColor = QStringLiteral("#102030");
    params.hdZoom = true;
    params.autoRotateTime = 12.5;
    params.rotateMode = 2;
    params.arEnabled = true;
    params.maskEnabled = true;
    params.maskColor = {{1, 2, 3, 4}};
    params.previewSize = QSize(32, 24);
    // The second argument is a fresh record, so the values compared below can only have come
    // through the options.
    const CloudModelParams back = ToCloudModelParams(ToUploadDialogOptions(params), CloudModelParams());
    EXPECT_EQ(back.modelType, 3);
    EXPECT_EQ(back.name, params.name);
    EXPECT_EQ(back.alias, params.alias);
    EXPECT_EQ(back.tags, params.tags);
    EXPECT_EQ(back.access, 1);
    EXPECT_EQ(back.backgroundImage, params.backgroundImage);
    EXPECT_EQ(back.backgroundColor, params.backgroundColor);
    // The record went in with hdZoom set, and the converted one expresses it as zoom level 1.
    EXPECT_EQ(back.zoomLevel, 1);
    EXPECT_DOUBLE_EQ(back.autoRotateTime, 12.5);
    EXPECT_EQ(back.rotateMode, 2);
    EXPECT_TRUE(back.arEnabled);
    EXPECT_TRUE(back.maskEnabled);
    EXPECT_EQ(back.maskColor, params.maskColor);
    // An empty colour becomes the record's white.
    EXPECT_EQ(ToUploadDialogOptions(CloudModelParams()).backgroundColor, QStringLiteral("#FFFFFF"));
}

using UploadDialogPresenterTest = CloudDialogFixture;

// Runs the update mode once: the step edits the form, Update accepts it.
UploadDialogOptions RunUpdate(UploadDialogPresenter& presenter, const std::function<void(UploadDialogView*)>& edit)
{
    // The edit runs before the click, and Update collects the form as the edit left it.
    ShowScript script("UploadDialogView", {[edit](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          edit(view);
                          view->UploadButton()->click();
                      }});
    // 1 is QDialog::Accepted; a rejected dialog gives 0.
    EXPECT_EQ(presenter.ExecUpdate(true, true), 1);
    EXPECT_EQ(script.StepsRun(), 1);
    // The options are returned as a copy, which stays as it is when the presenter is run again.
    return presenter.GetOptions();
}

TEST_F(UploadDialogPresenterTest, CollectsWhatTheFormShowsAndCarriesTheRest)
{
    // Some of these values have a widget in the form, others, such as quality and controlsData,
    // only pass through. Both kinds have to be there after Update.
    UploadDialogOptions in;
    in.type = 2;
    in.title = QStringLiteral("Chair");
    in.sku = QStringLiteral("CH-1");
    in.description = QStringLiteral("  Oak chair ");
    in.tags = QStringList{"oak", "chair"};
    in.access = 2;
    in.backgroundColor = QStringLiteral("#102030");
    in.quality = 3;
    in.controlsData = {1.5f, 2.5f};
    // In order: start frame, seconds per turn, rotation mode and ttc, as the checks below read
    // them.
    in.player = {7, 30.0, 1, 4.0};
    in.uploadARHologram = false;
    in.fillBackground = true;
    in.maskSource = 1;
    in.fillColor.red = 9;
    in.previewSize = QSize(32, 24);
    UploadDialogPresenter presenter;
    presenter.SetOptions(in);
    // The edit does nothing, so any difference between the two records comes from filling the form
    // and collecting it again.
    const UploadDialogOptions out = RunUpdate(presenter, [](UploadDialogView*) {});
    EXPECT_EQ(out.type, 2);
    EXPECT_EQ(out.title, in.title);
    EXPECT_EQ(out.sku, in.sku);
    // The description loses the spaces at its ends; the one between the words stays.
    EXPECT_EQ(out.description, QStringLiteral("Oak chair"));
    EXPECT_EQ(out.tags, in.tags);
    EXPECT_EQ(out.access, 2);
    EXPECT_EQ(out.backgroundColor, QStringLiteral("#102030"));
    EXPECT_EQ(out.quality, 3);
    EXPECT_EQ(out.controlsData, in.controlsData);
    EXPECT_EQ(out.player.startViewFrame, 7);
    EXPECT_DOUBLE_EQ(out.player.autorotateTime, 30.0);
    EXPECT_EQ(out.player.rotateMode, 1);
    // ttc is carried as given. It is not worked out anew from the 30 seconds, since the advanced
    // options were not saved in this run.
    EXPECT_DOUBLE_EQ(out.player.ttc, 4.0);
    EXPECT_FALSE(out.uploadARHologram);
    EXPECT_TRUE(out.fillBackground);
    EXPECT_EQ(out.maskSource, 1);
    EXPECT_EQ(out.fillColor.red, 9);
    EXPECT_EQ(out.previewSize, QSize(32, 24));
}

TEST_F(UploadDialogPresenterTest, OutOfRangeAndBadValuesAreShownAsTheirNearestChoice)
{
    // The first values go into the record, the shown access is the entry selected in the list, and
    // the collected values are those in the record after Update.
    struct Case
    {
        const char* name;
        int access;
        const char* colour;
        double time;
        int mode;
        int shownAccess;
        const char* collectedColour;
        double collectedTime;
        int collectedMode;
    };
    // Access 7 ends at 2 and -1 at 0. A name that is no colour becomes white. Time 0 is raised to
    // 2 seconds and 75 held at 60, and mode 5 becomes mode 0. The collected record has the
    // corrected values, not the ones it was given.
    const Case cases[] = {
        {"access above the list", 7, "#102030", 15.0, 2, 2, "#102030", 15.0, 2},
        {"negative access", -1, "#102030", 15.0, 1, 0, "#102030", 15.0, 1},
        {"bad colour name", 0, "not a colour", 15.0, 0, 0, "#FFFFFF", 15.0, 0},
        {"time 0 and mode 5", 0, "#FFFFFF", 0.0, 5, 0, "#FFFFFF", 2.0, 0},
        {"time above the maximum", 0, "#FFFFFF", 75.0, 0, 0, "#FFFFFF", 60.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadDialogOptions in;
        in.title = QStringLiteral("Chair");
        in.access = c.access;
        in.backgroundColor = QString::fromLatin1(c.colour);
        in.player.autorotateTime = c.time;
        in.player.rotateMode = c.mode;
        UploadDialogPresenter presenter;
        presenter.SetOptions(in);
        // Read before the dialog opens: SetOptions alone already has to select the nearest entry.
        EXPECT_EQ(presenter.View()->AccessBox()->currentIndex(), c.shownAccess);
        const UploadDialogOptions out = RunUpdate(presenter, [](UploadDialogView*) {});
        EXPECT_EQ(out.access, c.shownAccess);
        EXPECT_EQ(out.backgroundColor, QString::fromLatin1(c.collectedColour));
        EXPECT_DOUBLE_EQ(out.player.autorotateTime, c.collectedTime);
        EXPECT_EQ(out.player.rotateMode, c.collectedMode);
    }
}

TEST_F(UploadDialogPresenterTest, TitleAndTagsAreNormalizedWhenCollected)
{
    UploadDialogPresenter presenter;
    presenter.SetOptions(UploadDialogOptions());
    const UploadDialogOptions out = RunUpdate(presenter, [](UploadDialogView* view) {
        // setText sends no editingFinished, so the result must not depend on the user having left
        // the field before pressing Update.
        view->TitleEdit()->setText(QStringLiteral("  Chair\tblack\nnew "));
        view->TagsEdit()->setText(QStringLiteral("A, b ,a,,"));
    });
    EXPECT_EQ(out.title, QStringLiteral("Chair black new"));
    EXPECT_EQ(out.tags, (QStringList{"a", "b"}));
}

TEST_F(UploadDialogPresenterTest, SavedAdvancedOptionsReachTheRecordACancelledEditNever)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); // as the screenshot shows it
    UploadDialogOptions in;
    in.title = QStringLiteral("Chair");
    // This start time differs from the saved 15.3 and from the cancelled value, so each outcome
    // can be told from the others.
    in.player.autorotateTime = 10.0;
    UploadDialogPresenter presenter;
    presenter.SetOptions(in);
    {
        // The script lives in a block of its own and is gone before the next one for the same
        // window is made.
        ShowScript script("AdvancedUploadOptionsView", {[](QWidget* widget) {
                              auto* view = static_cast<AdvancedUploadOptionsView*>(widget);
                              // 2 + 133 / 10 = 15.3 seconds, as the slider starts at 2 seconds and
                              // moves in tenths.
                              view->TimeSlider()->setValue(133); // 15.3 s
                              velmoratest::SaveScreenshot(view, QStringLiteral("advanced-options"));
                              view->SaveButton()->click();
                          }});
        presenter.OnAdvancedClicked();
        ASSERT_EQ(script.StepsRun(), 1);
    }
    // 15.3 has no exact form as a double, so the comparison allows a tiny difference.
    EXPECT_NEAR(presenter.GetOptions().player.autorotateTime, 15.3, 1e-9);
    // Saving the advanced options also sets ttc, to a tenth of the time: 15.3 / 10 = 1.53.
    EXPECT_NEAR(presenter.GetOptions().player.ttc, 1.53, 1e-9);
    {
        ShowScript script("AdvancedUploadOptionsView", {[](QWidget* widget) {
                              auto* view = static_cast<AdvancedUploadOptionsView*>(widget);
                              // This would be 2 + 400 / 10 = 42 seconds if the cancelled edit got
                              // through. The fill switch is clicked too, so that a second kind of
                              // value is covered.
                              view->TimeSlider()->setValue(400);
                              view->FillSwitch()->click();
                              view->CancelButton()->click();
                          }});
        // The same presenter opens the window again, now with the saved 15.3 seconds in its
        // record.
        presenter.OnAdvancedClicked();
        ASSERT_EQ(script.StepsRun(), 1);
    }
    EXPECT_NEAR(presenter.GetOptions().player.autorotateTime, 15.3, 1e-9);
    // Nor does the cancelled edit come back when the whole form is collected.
    const UploadDialogOptions out = RunUpdate(presenter, [](UploadDialogView*) {});
    EXPECT_NEAR(out.player.autorotateTime, 15.3, 1e-9);
    // The fill was switched on only in the cancelled window, so it must still be off.
    EXPECT_FALSE(out.fillBackground);
}

QByteArray PngBytes()
{
    // A later test writes these bytes to a file and calls this again for the expected hash, so
    // repeated calls have to give the same bytes.
    QByteArray bytes;
    // The buffer writes straight into the array, which is why the array can be returned without
    // reading anything back.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TwoHalves(64, 32, true).save(&buffer, "PNG");
    return bytes;
}

TEST_F(UploadDialogPresenterTest, BackgroundPictureFromTheCloudOnlyAndRemovedAtOnce)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); // as the screenshot shows it
    // The picture is served by the fixture's own server, and the reference below is a web link to
    // it.
    m_peer.Server().Script("GET", "/bg.png", CloudPeer::Json(200, PngBytes()));
    const QString webRef = m_peer.Server().Url(QStringLiteral("/bg.png"));
    EXPECT_FALSE(UploadDialogInteractor::DownloadImage(webRef).isNull());
    // Only web links are fetched. A reference to a local file or one with the data inside it gives
    // a null picture.
    EXPECT_TRUE(UploadDialogInteractor::DownloadImage(QStringLiteral("file:///etc/hostname")).isNull());
    EXPECT_TRUE(UploadDialogInteractor::DownloadImage(QStringLiteral("data:image/png;base64,AAAA")).isNull());

    UploadDialogOptions in;
    in.title = QStringLiteral("Chair");
    in.backgroundImage = webRef;
    UploadDialogPresenter presenter;
    presenter.SetOptions(in);
    UploadDialogView* view = presenter.View();
    // With a picture set, the form offers to remove it and hides the button for choosing one. The
    // dialog is not open yet, hence isHidden().
    EXPECT_FALSE(view->RemoveImageButton()->isHidden());
    EXPECT_TRUE(view->UploadImageButton()->isHidden());
    {
        ShowScript script("UploadDialogView", {[](QWidget* widget) {
                              velmoratest::SaveScreenshot(widget, QStringLiteral("update-with-picture"));
                              auto* shown = static_cast<UploadDialogView*>(widget);
                              shown->RemoveImageButton()->click();
                              // Gone from the record before the dialog ends.
                              shown->reject();
                          }});
        // 0 is QDialog::Rejected. The removal still holds after it, unlike an edit in the advanced
        // options, which is lost on Cancel.
        EXPECT_EQ(presenter.ExecUpdate(false, true), 0);
    }
    EXPECT_TRUE(presenter.GetOptions().backgroundImage.isEmpty());
    // The view belongs to the presenter and is still there after the dialog has closed, so its
    // buttons can be read here.
    EXPECT_TRUE(view->RemoveImageButton()->isHidden());

    // A reference that is not a web link keeps its value but shows nothing.
    in.backgroundImage = QStringLiteral("file:///etc/hostname");
    UploadDialogPresenter other;
    other.SetOptions(in);
    // The form looks as it does without a picture: nothing to remove, and the hint is shown.
    EXPECT_TRUE(other.View()->RemoveImageButton()->isHidden());
    EXPECT_FALSE(other.View()->BackgroundHint()->isHidden());
}

// Picks the file in the open-file dialog, as the user would.
screentest::DialogScript::Step PickFile(const QString& path)
{
    // The path is captured by value, since the step runs long after PickFile has returned.
    return [path](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        // The directory comes first, because the file is then selected by its bare name within it.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(QFileInfo(path).fileName());
        // QFileDialog declares accept() as protected, while in QDialog it is public. The cast
        // makes the call possible, and being virtual it still reaches the file dialog's own
        // version.
        static_cast<QDialog*>(dialog)->accept();
    };
}

TEST_F(UploadDialogPresenterTest, AChosenBackgroundPictureGoesToTheCloudUnchangedAndIsShown)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("studio.png"));
    {
        // The inner block closes the file and writes out its buffer before the upload reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PngBytes());
    }
    // The upload asks the cloud in three steps: it posts the file, asks for the state until it is
    // processed, then fetches the link. A reply to each is queued before the dialog opens.
    m_peer.ScriptFiles({velmoratest::UploadReply("bg-1", {m_peer.SimpleStorageUri("bg-1")})});
    m_peer.ScriptInfo("user-7", "bg-1", {CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("bg-1", {velmoratest::UrlsReply(R"(["https://cdn.example/bg/1.png"])")});
    auto boxes = screentest::ScriptedBoxes::Install();

    UploadDialogOptions in;
    in.title = QStringLiteral("Chair");
    UploadDialogPresenter presenter;
    presenter.SetOptions(in);
    {
        // The file dialog opens from inside the other script's step, so its own script has to be
        // in place beforehand.
        screentest::DialogScript files("QFileDialog", {PickFile(path)});
        ShowScript script("UploadDialogView", {[&files](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              EXPECT_FALSE(view->BackgroundHint()->isHidden());
                              // The click returns only when the file has been chosen and the
                              // upload is over, so the lines after it see the final state of the
                              // form.
                              view->UploadImageButton()->click(); // the file dialog, then the upload
                              EXPECT_EQ(files.StepsRun(), 1);
                              // The form must be usable again once the upload has ended, or Update
                              // could not be pressed.
                              EXPECT_TRUE(view->isEnabled());
                              EXPECT_FALSE(view->RemoveImageButton()->isHidden());
                              EXPECT_TRUE(view->UploadImageButton()->isHidden());
                              EXPECT_TRUE(view->BackgroundHint()->isHidden());
                              velmoratest::SaveScreenshot(view, QStringLiteral("update-background-uploaded"));
                              view->UploadButton()->click();
                          }});
        EXPECT_EQ(presenter.ExecUpdate(false, true), 1);
        EXPECT_EQ(script.StepsRun(), 1);
    }
    // The record holds the link from the last of the three replies, not the id bg-1 nor the local
    // path.
    EXPECT_EQ(presenter.GetOptions().backgroundImage, QStringLiteral("https://cdn.example/bg/1.png"));
    // Exactly one box appears, and its text is compared in the loaded language.
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#BackgroundUploaded"))});
    // The signed-in user's account, and the file's bytes as they are on disk.
    const auto posts = m_peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].headers.value("authorization"), QByteArray("JWT tok-user-7"));
    ASSERT_TRUE(m_peer.Storage().IsStored(QStringLiteral("bg-1")));
    // Comparing hashes shows that the picture was not scaled or encoded again on its way.
    EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("bg-1")),
              QCryptographicHash::hash(PngBytes(), QCryptographicHash::Sha256).toHex());

    // A refused upload leaves no reference to send.
    m_peer.ScriptFiles({CloudPeer::ApiError(403, "Quota exceeded", 403)});
    {
        screentest::DialogScript files("QFileDialog", {PickFile(path)});
        ShowScript script("UploadDialogView", {[](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              // The button for choosing a picture is hidden while one is set, so
                              // the earlier picture is removed first.
                              view->RemoveImageButton()->click();
                              view->UploadImageButton()->click();
                              view->UploadButton()->click();
                          }});
        // The refused picture does not keep the form from being accepted; it is accepted without
        // one.
        EXPECT_EQ(presenter.ExecUpdate(false, true), 1);
    }
    EXPECT_TRUE(presenter.GetOptions().backgroundImage.isEmpty());
    // The recorder is the one from the first upload, so its list now holds that success message
    // and the refusal.
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_TRUE(boxes->Texts()[1].contains(QStringLiteral("Quota exceeded"))) << boxes->Texts()[1].toStdString();

    // A closed file dialog asks the cloud nothing.
    const size_t before = m_peer.Server().Requests().size();
    {
        screentest::DialogScript files("QFileDialog", {[](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }});
        ShowScript script("UploadDialogView", {[&files](QWidget* widget) {
                              auto* view = static_cast<UploadDialogView*>(widget);
                              view->RemoveImageButton()->click();
                              view->UploadImageButton()->click();
                              EXPECT_EQ(files.StepsRun(), 1);
                              // With no file chosen the form goes back to showing the hint.
                              EXPECT_FALSE(view->BackgroundHint()->isHidden());
                              view->reject();
                          }});
        EXPECT_EQ(presenter.ExecUpdate(false, true), 0);
    }
    EXPECT_EQ(m_peer.Server().Requests().size(), before);
}

TEST_F(UploadDialogPresenterTest, ATokenIsRefusedWhenItsAccountOrTheCloudCannotBeReached)
{
    UploadDialogPresenter presenter;
    auto boxes = screentest::ScriptedBoxes::Install();
    // The next request for the account is answered with 401, as the cloud answers a token it does
    // not accept.
    m_peer.Users().FailNext({CloudPeer::ApiError(401, "authorization required", 401)});
    EXPECT_FALSE(presenter.ValidateToken(QStringLiteral("tok-bad")));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    // The token just typed was refused; the operator's own sign-in is fine.
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("#ClientTokenRefused"));

    // Nothing listens where the connection check looks.
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.probeSite = QStringLiteral("https://127.0.0.1:1/probe");
    CloudEndpoints::Install(endpoints);
    EXPECT_FALSE(presenter.ValidateToken(QStringLiteral("tok-any")));
    // The list still holds the text from the refused token, which makes two in all.
    ASSERT_EQ(boxes->Texts().size(), 2u);
    EXPECT_TRUE(boxes->Texts()[1].startsWith(QStringLiteral("#ConnectionProblem"))) << boxes->Texts()[1].toStdString();
}

TEST_F(UploadDialogPresenterTest, TheUploadGoesToTheAccountOfTheChosenClientToken)
{
    // A second account beside the signed-in one. Its alias is what proves below whose account was
    // chosen.
    velmoratest::UsersPeer::Account other;
    other.username = QStringLiteral("other@x.org");
    other.alias = QStringLiteral("other");
    m_peer.Users().AddAccount(other);
    const QString token = m_peer.Users().IssueToken(other.username);
    // Tokens saved by an earlier test would also appear in the list of accounts, so the folder is
    // emptied first and again at the end.
    QDir(DataPaths::AccountsDir()).removeRecursively();
    SignInGate::Instance().SetState(1);
    {
        // The store is saved and gone before the dialog opens, so the dialog has to find the token
        // among the saved ones.
        UserTokensManager store;
        store.SetUser(*m_user);
        store.Load();
        ASSERT_TRUE(store.AddToken(QStringLiteral("shop"), token));
        ASSERT_TRUE(store.Save());
    }
    auto boxes = screentest::ScriptedBoxes::Install();
    ShowScript script("UploadDialogView", {[](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          // The list of accounts is looked up by its type inside the tokens
                          // widget.
                          auto* accounts = view->TokensWidget()->findChild<QComboBox*>();
                          ASSERT_TRUE(accounts);
                          const int shop = accounts->findText(QStringLiteral("shop"));
                          // findText gives -1 when there is no such entry, and selecting that
                          // would leave the list without a choice.
                          ASSERT_GE(shop, 0);
                          accounts->setCurrentIndex(shop);
                          view->TitleEdit()->setText(QStringLiteral("Chair"));
                          view->UploadButton()->click();
                      }});
    CloudModelParams params;
    SharedUserInfo chosen;
    cloud::ModelReplacement replacement;
    EXPECT_TRUE(cloud::CloudUtils::ShowUploadDialog(params, chosen, 1, replacement));
    EXPECT_EQ(script.StepsRun(), 1);
    // Checked before the pointer is used; it was empty when it was handed to the dialog.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->alias, QStringLiteral("other"));
    EXPECT_EQ(chosen->tokenType, QStringLiteral("Bearer"));
    const auto requests = m_peer.RequestsTo("GET", "/api/users/me");
    // With no request at all the loop below would pass without having compared anything.
    ASSERT_FALSE(requests.empty());
    // Each lookup has to carry the chosen client's token. A single one with the signed-in user's
    // token would mean that the wrong account was asked.
    for (const auto& request : requests)
        EXPECT_EQ(request.headers.value("authorization"), "Bearer " + token.toUtf8());
    EXPECT_TRUE(boxes->Texts().empty());
    // The token must not appear in the log, so each line written is searched for it.
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
    // The sign-in state outlives this test and is set to 0 for those that follow.
    SignInGate::Instance().SetState(0);
    QDir(DataPaths::AccountsDir()).removeRecursively();
}

} // namespace
