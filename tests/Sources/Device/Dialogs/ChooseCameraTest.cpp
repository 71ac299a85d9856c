#include "Sources/Device/CameraNotFound.h"
#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "Sources/Device/DeviceFactories.h"
#include "Sources/Device/Dialogs/VexaChooseCamera.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Device/Dialogs/StandInVendor.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using velmoratest::StandInVendor;

// Built during static initialisation, so it exists before SetUpTestSuite() creates the data root
// and SetUp() writes a user setting.
const velmoratest::SandboxHome g_home;

class ChooseCamera : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
        QDir().mkpath(FixedDataPaths::DataRoot());
    }

    void SetUp() override
    {
        // The manager goes first, so that the next one is created through the makers set below.
        // The settings after them are process-wide and are put to known values for each test.
        RecDeviceManager::DestroyInstance();
        devicecreator::SetManagerMaker(devicecreator::Vendor::Intel, intel.Maker());
        devicecreator::SetManagerMaker(devicecreator::Vendor::Web, web.Maker());
        devicecreator::SetManagerMaker(devicecreator::Vendor::Canon, canon.Maker());
        devicemessages::SetCameraNotFoundPresenter([] {});
        ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("EnableCanonSdk"), false));
        Settings::ExternalColorCamera().UseExternalCamera = true;
        Settings::ExternalColorCamera().SearchWebCamera = true;
        Settings::General().MultiCameraMode = false;
        Settings::General().Server = false;
    }

    void TearDown() override
    {
        // The makers lead back to the vendor members of this fixture, so the manager is destroyed
        // and the makers are taken out before those members die.
        RecDeviceManager::DestroyInstance();
        for (auto vendor : {devicecreator::Vendor::Intel, devicecreator::Vendor::Web, devicecreator::Vendor::Canon})
            devicecreator::SetManagerMaker(vendor, nullptr);
        devicemessages::SetCameraNotFoundPresenter(nullptr);
    }

    static std::string ColorId() { return PreferredDeviceIds::Instance().GetPreferredColorId(); }
    static std::string DepthId() { return PreferredDeviceIds::Instance().GetPreferredDepthId(); }

    // Runs the chooser; `inside` runs inside its modal loop when it is shown.
    // Whether it was shown.
    static bool RunChooser(const std::function<void(VexaChooseCamera&)>& inside = {})
    {
        bool shown = false;
        // The script has to be in place before ExecIfChoiceNeeded(), which does not return while
        // the dialog is open. The click on OK after `inside` ends the modal loop; without it the
        // test would hang.
        screentest::DialogScript script("VexaChooseCamera", {[&](QWidget* widget) {
                                            shown = true;
                                            auto* chooser = static_cast<VexaChooseCamera*>(widget);
                                            if (inside)
                                                inside(*chooser);
                                            chooser->Form().btnOk->click();
                                        }});
        VexaChooseCamera chooser;
        chooser.ExecIfChoiceNeeded();
        return shown;
    }

    // Sends the click to the viewport, which receives an item view's mouse events and whose
    // coordinates visualItemRect() uses. A missing row fails the test but returns only from this
    // helper, not from its caller.
    static void ClickItem(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }

    // Tests fill `cameras` after SetUp() has already handed out the makers, so a maker works on
    // the live vendor, not on a copy.
    StandInVendor intel;
    StandInVendor web;
    StandInVendor canon;
};

TEST_F(ChooseCamera, TitleIsTheFormsOwn)
{
    VexaChooseCamera chooser;
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Connected Devices"));
}

TEST_F(ChooseCamera, NoDevicesShowsNothingAndChoosesNothing)
{
    EXPECT_FALSE(RunChooser());
    EXPECT_TRUE(ColorId().empty());
    EXPECT_TRUE(DepthId().empty());
    EXPECT_TRUE(PreferredDeviceIds::Instance().IsChoiceOpen());
}

TEST_F(ChooseCamera, SingleDevicesAreTakenWithoutAsking)
{
    web.cameras = {{"W-1", 6, "Logitech Sim"}};
    intel.cameras = {{"RS-1", 9, "R200"}};
    EXPECT_FALSE(RunChooser());
    EXPECT_EQ(ColorId(), "W-1");
    EXPECT_EQ(DepthId(), "RS-1");
}

TEST_F(ChooseCamera, TwoWebcamsOfOneModelCanEachBeChosen)
{
    // In the second round both cameras carry the same model name, so the list shows two equal
    // texts and only the row tells W-1 from W-2.
    const struct
    {
        const char* secondModel;
    } cases[] = {{"Other Cam"}, {"Logitech Sim"}};
    for (const auto& c : cases) {
        // The only reset between the rounds. Without it the second would begin with W-2 already
        // chosen and nothing left to ask.
        RecDeviceManager::DestroyInstance();
        web.cameras = {{"W-1", 6, "Logitech Sim"}, {"W-2", 6, c.secondModel}};
        intel.cameras = {{"RS-1", 9, "R200"}};
        std::string preselectedColour;
        std::string preselectedDepth;
        bool bothParts = false;
        const bool shown = RunChooser([&](VexaChooseCamera& chooser) {
            const VexaDeviceListForm& form = chooser.Form();
            bothParts = !form.chooseColorCameraFrame->isHidden() && !form.chooseDepthCameraFrame->isHidden();
            EXPECT_EQ(form.colorCamerasList->count(), 2);
            EXPECT_EQ(form.colorCamerasList->currentRow(), 0);
            EXPECT_EQ(form.depthCamerasList->currentRow(), 0);
            // Read before the click: the first row of each list already counts as chosen. Only a
            // colour row is clicked afterwards, so the depth identifier checked at the end is the
            // preselected one.
            preselectedColour = ColorId();
            preselectedDepth = DepthId();
            ClickItem(form.colorCamerasList, 1);
        });
        EXPECT_TRUE(shown) << c.secondModel;
        EXPECT_TRUE(bothParts) << c.secondModel;
        EXPECT_EQ(preselectedColour, "W-1") << c.secondModel;
        EXPECT_EQ(preselectedDepth, "RS-1") << c.secondModel;
        EXPECT_EQ(ColorId(), "W-2") << c.secondModel;
        EXPECT_EQ(DepthId(), "RS-1") << c.secondModel;

        // Both chosen: a later opening asks nothing and changes nothing.
        EXPECT_FALSE(RunChooser()) << c.secondModel;
        EXPECT_EQ(ColorId(), "W-2") << c.secondModel;
    }
}

TEST_F(ChooseCamera, OnlyTheOpenKindIsOffered)
{
    web.cameras = {{"W-1", 6, "Logitech Sim"}, {"W-2", 6, ""}};
    intel.cameras = {{"RS-1", 9, "R200"}};
    PreferredDeviceIds::Instance().SetPreferredDepthId("RS-1");
    QStringList shownTexts;
    bool depthHidden = false;
    EXPECT_TRUE(RunChooser([&](VexaChooseCamera& chooser) {
        const VexaDeviceListForm& form = chooser.Form();
        depthHidden = form.chooseDepthCameraFrame->isHidden();
        for (int row = 0; row < form.colorCamerasList->count(); ++row)
            shownTexts << form.colorCamerasList->item(row)->text();
        // A candidate without a model name is listed, and chosen, by its
        // identifier.
        ClickItem(form.colorCamerasList, 1);
    }));
    EXPECT_TRUE(depthHidden);
    EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("Logitech Sim"), QStringLiteral("W-2")}));
    EXPECT_EQ(ColorId(), "W-2");
}

} // namespace

#include "tests/Sources/Device/Dialogs/ScreenshotSupport.h"

namespace {

// Defines the parent test that starts the named test as a child. The string must match the suite
// and test names below, so a rename has to change both.
DEVICE_SCREENSHOT_PARENT(ChooserScreenshot, "ChooseCamera.TwoPartsOnX")

TEST_F(ChooseCamera, TwoPartsOnX)
{
    if (!devicescreenshots::IsXChild())
        GTEST_SKIP() << "runs as the child of ChooserScreenshot.OnAnXServer";
    web.cameras = {{"W-1", 6, "Logitech Sim"}, {"W-2", 6, "Logitech Sim"}};
    intel.cameras = {{"RS-1", 9, "R200"}, {"RS-2", 9, "SR300"}};
    QImage shot;
    // The grab happens inside the modal loop because the dialog is gone once RunChooser() returns.
    EXPECT_TRUE(RunChooser([&](VexaChooseCamera& chooser) { shot = devicescreenshots::Grab(&chooser); }));
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(devicescreenshots::Save(shot, QStringLiteral("device_chooser.png")));
    // The blue frame and the texts of both parts.
    EXPECT_GT(devicescreenshots::Count(shot, [](QColor c) { return devicescreenshots::Near(c, 22, 113, 184); }),
              shot.width() * 3);
    EXPECT_GT(devicescreenshots::Count(shot, devicescreenshots::Dark), 200);
}

} // namespace
