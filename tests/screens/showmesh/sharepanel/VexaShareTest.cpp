/*
 * Runs the share row's logic on a test form and checks which buttons show, which network is asked
 * for, and when e-mail can be used. The fixture shows the form and finds the row's widgets by
 * name; each test then builds its own VexaShare on them, where the last argument gives two pages
 * for 1 and a single one for 0. Clicks on the form's buttons come back as changed visibility or as
 * SignalShareRequested. The proxy type lives in user settings shared by all tests, so it is put
 * back after each one.
 */
#include "screens/share/VexaShareDialog.h"
#include "screens/showmesh/sharepanel/VexaShare.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/showmesh/support/ResultForm.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using showmeshtest::ResultForm;

class VexaShareTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // The user settings file goes into a data folder of the test's own.
        static QTemporaryDir dataHome;
        // Set before the data root is asked for and created. The folder is static because
        // QTemporaryDir deletes its directory when destroyed, and the settings are needed by every
        // test.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        QDir().mkpath(FixedDataPaths::DataRoot());
    }
    void SetUp() override
    {
        // isVisible() is true only when all parents are shown too, so on a form not yet shown
        // Visible() would be empty whatever the share did.
        form.show();
        row = ShareRowWidgets::Find(&form);
    }
    // 2 is the one tested type that leaves the e-mail button enabled.
    void TearDown() override { UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2); }

    // The visible buttons, in the form's order.
    QStringList Visible() const
    {
        QStringList names;
        for (const char* name : {"btnFacebook", "btnTwitter", "btnSketchfab", "btnEmail", "btnMore", "btnBack"})
            if (form.Button(name)->isVisible())
                names << QString::fromLatin1(name);
        return names;
    }

    ResultForm form;
    ShareRowWidgets row;
};

TEST_F(VexaShareTest, FindsTheRowByNameAndLeavesMissingNamesNull)
{
    EXPECT_EQ(row.frameShare, form.frameShare);
    EXPECT_EQ(row.frameShareInner, form.frameShareInner);
    EXPECT_EQ(row.btnBack, form.Button("btnBack"));
    QWidget bare;
    const ShareRowWidgets none = ShareRowWidgets::Find(&bare);
    EXPECT_EQ(none.frameShare, nullptr);
    EXPECT_EQ(none.btnEmail, nullptr);
    // A share over a form without the row does nothing at all.
    ShareRowWidgets empty = ShareRowWidgets::Find(nullptr);
    VexaShare<ShareRowWidgets> share(&empty, nullptr, 1);
    share.OnClickMore();
    share.ShowSharePanel(true);
    share.UpdateIconSizes();
}

TEST_F(VexaShareTest, TwoPagesGoOnWithMoreAndBackWithBack)
{
    // Hidden first, so that its being visible afterwards is the constructor's work.
    form.frameShare->hide();
    VexaShare<ShareRowWidgets> share(&row, nullptr, 1);
    EXPECT_TRUE(form.frameShare->isVisible());
    const QStringList first{"btnFacebook", "btnTwitter", "btnMore"};
    const QStringList second{"btnSketchfab", "btnEmail", "btnBack"};
    EXPECT_EQ(Visible(), first);
    form.Button("btnMore")->click();
    EXPECT_EQ(Visible(), second);
    form.Button("btnBack")->click();
    EXPECT_EQ(Visible(), first);
    // The first page is up again here, so Sketchfab, e-mail and Back are hidden, yet they must
    // have the same icon size as the visible buttons.
    const int side = Settings::Sizes().IconSize;
    ASSERT_GT(side, 0);
    for (QAbstractButton* button : {row.btnFacebook, row.btnTwitter, row.btnSketchfab, row.btnEmail, row.btnMore, row.btnBack})
        EXPECT_EQ(button->iconSize(), QSize(side, side)) << button->objectName().toStdString();
}

TEST_F(VexaShareTest, OnePageNeverShowsSketchfab)
{
    VexaShare<ShareRowWidgets> share(&row, nullptr, 0);
    const QStringList only{"btnFacebook", "btnTwitter", "btnEmail"};
    EXPECT_EQ(Visible(), only);
    // More and Back are not shown on a single page, so their handlers are called directly; neither
    // may turn the page.
    share.OnClickMore();
    EXPECT_FALSE(form.Button("btnSketchfab")->isVisible());
    EXPECT_FALSE(form.Button("btnBack")->isVisible());
    share.OnClickBack();
    EXPECT_EQ(Visible(), only);
}

TEST_F(VexaShareTest, EachNetworkButtonAsksForItsNetworkOnce)
{
    VexaShare<ShareRowWidgets> share(&row, nullptr, 1);
    QSignalSpy asked(&share, &ShareManager::SignalShareRequested);
    const struct
    {
        const char* button;
        int network;
    } cases[] = {{"btnFacebook", VexaShareDialog::Facebook},
                 {"btnTwitter", VexaShareDialog::Twitter},
                 {"btnSketchfab", VexaShareDialog::Sketchfab}};
    for (const auto& c : cases) {
        asked.clear();
        // click() also works on a hidden button as long as it is enabled, so Sketchfab can be
        // asked for without turning to the second page.
        form.Button(c.button)->click();
        ASSERT_EQ(asked.size(), 1) << c.button;
        EXPECT_EQ(asked.at(0).at(0).toInt(), c.network);
    }
    asked.clear();
    form.Button("btnMore")->click();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(VexaShareTest, EmailWorksOnlyWithoutAProxyAndStaysVisible)
{
    VexaShare<ShareRowWidgets> share(&row, nullptr, 0);
    // Ends with 2, so the button must also come back on after being off. ShowSharePanel(true) is
    // called after each change to apply the new type.
    for (int type : {0, 1, 3, 2}) {
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), type));
        share.ShowSharePanel(true);
        EXPECT_TRUE(form.frameShare->isVisible());
        EXPECT_TRUE(form.Button("btnEmail")->isVisible()) << type;
        EXPECT_EQ(form.Button("btnEmail")->isEnabled(), type == 2) << type;
    }
    share.ShowSharePanel(false);
    EXPECT_FALSE(form.frameShare->isVisible());
}

} // namespace
