/*
 * Follows camera properties through the strip of photo camera settings in both directions. A fake
 * camera reports from a worker thread, the report is queued, and Deliver() runs the event loop so
 * that the lists fill on the GUI thread; a changed selection travels back and shows up in Sent().
 * The parent owns the panel and the panel owns the fake camera, so the fixture's raw pointers are
 * valid only as long as those owners keep them. Other tests fix the form's structure, the lists'
 * shared width and the removal of callbacks, and one grabs a screenshot in a child process.
 */
#include "Sources/Device/Dialogs/VexaCameraSettings.h"
#include "tests/Sources/Device/Dialogs/FakePhotoCamera.h"
#include "widgets/controls/ComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmoratest::FakePhotoCamera;

QStringList Texts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class ColourCameraSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->resize(912, 140);
        panel = new VexaCameraSettings(parent.get());
        // The panel takes ownership, so a raw pointer is kept to drive the fake. The mode is set
        // before the hand-over because SetCameraSettings() fills the mode list at once.
        auto owned = std::make_unique<FakePhotoCamera>(callbacksLeft);
        camera = owned.get();
        camera->SetCurrent(ColorDeviceProperty::Mode, 2);
        panel->SetCameraSettings(std::move(owned));
    }

    // Lets the queued reports reach the widgets.
    static void Deliver() { QApplication::processEvents(); }

    // Shared with the fake camera so that it can still be read after the camera is gone. It turns
    // false when the callbacks are removed.
    std::shared_ptr<bool> callbacksLeft = std::make_shared<bool>(true);
    std::unique_ptr<QWidget> parent;
    VexaCameraSettings* panel = nullptr; // owned by parent
    FakePhotoCamera* camera = nullptr;   // owned by panel
};

// Uses no fixture, so it sees the strip as built, before a camera is set. isHidden() tells a
// child's own state even though the panel is never shown.
TEST(ColourCameraSettingsBuilt, FramesDisabledAndHiddenListsEmpty)
{
    VexaCameraSettings panel;
    const Ui::VexaCameraSettings& f = panel.Form();
    EXPECT_TRUE(f.frameProfile->isHidden());
    EXPECT_TRUE(f.frameAF->isHidden());
    for (QFrame* frame : {f.frameMode, f.frameShutter, f.frameAperture, f.frameWB, f.frameExposure, f.frameISO}) {
        EXPECT_FALSE(frame->isEnabled()) << frame->objectName().toStdString();
        EXPECT_FALSE(frame->isHidden()) << frame->objectName().toStdString();
    }
    for (QComboBox* combo : {f.cmbMode, f.cmbShutter, f.cmbAperture, f.cmbWB, f.cmbExposure, f.cmbISO})
        EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(f.lblWhiteBalance->text(), QStringLiteral("White Balance"));
}

TEST(ColourCameraSettingsBuilt, FormNamesLayoutsAndLabelsInStripOrder)
{
    VexaCameraSettings panel;
    const Ui::VexaCameraSettings& f = panel.Form();
    EXPECT_EQ(panel.objectName(), QStringLiteral("VexaCameraSettings"));
    EXPECT_EQ(panel.size(), QSize(912, 140));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("VexaPhotoCameraSettings"));
    EXPECT_EQ(f.horizontalLayout->contentsMargins(), QMargins(10, 10, 10, 10));
    EXPECT_EQ(f.horizontalLayout->spacing(), 0);
    // Rows stand in the strip's order, and the loop takes each layout position from the row's
    // place here, so moving a frame in the form means moving its row. The numbers in the layout
    // names do not follow that order.
    const struct
    {
        QFrame* frame;
        const char* frameName;
        const char* layoutName;
        QLabel* label;
        const char* text;
        vexawidgets::ComboBox* combo;
    } rows[] = {
        {f.frameMode, "frameMode", "verticalLayout_3", f.lblMode, "Mode", f.cmbMode},
        {f.frameISO, "frameISO", "verticalLayout_5", f.lblIso, "ISO", f.cmbISO},
        {f.frameExposure, "frameExposure", "verticalLayout_7", f.lblExposure, "Exposure", f.cmbExposure},
        {f.frameShutter, "frameShutter", "verticalLayout_4", f.lblShutter, "Shutter", f.cmbShutter},
        {f.frameAperture, "frameAperture", "verticalLayout_6", f.lblAperture, "Aperture", f.cmbAperture},
        {f.frameAF, "frameAF", "verticalLayout_2", f.lblAF, "AF", f.cmbAF},
        {f.frameWB, "frameWB", "verticalLayout_8", f.lblWhiteBalance, "White Balance", f.cmbWB},
        {f.frameProfile, "frameProfile", "verticalLayout", f.lblProfile, "Profile", f.cmbProfile},
    };
    // Item 0 is the leading spacer; the frames follow in the strip's order.
    int item = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frameName);
        EXPECT_EQ(f.horizontalLayout->itemAt(item++)->widget(), row.frame);
        EXPECT_EQ(row.frame->objectName(), QString::fromLatin1(row.frameName));
        EXPECT_EQ(row.frame->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(row.frame->frameShadow(), QFrame::Raised);
        auto* layout = qobject_cast<QVBoxLayout*>(row.frame->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), QString::fromLatin1(row.layoutName));
        EXPECT_EQ(layout->contentsMargins(), QMargins(11, 11, 11, 11));
        EXPECT_EQ(layout->spacing(), 6);
        EXPECT_EQ(layout->itemAt(0)->widget(), row.label);
        EXPECT_EQ(layout->itemAt(1)->widget(), row.combo);
        EXPECT_EQ(row.label->text(), QString::fromLatin1(row.text));
        EXPECT_TRUE(row.label->font().bold());
        EXPECT_EQ(row.combo->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(row.combo->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    // After the eight rows `item` is 9, the place behind the last frame, where the closing spacer
    // sits.
    EXPECT_EQ(f.horizontalLayout->itemAt(item)->spacerItem(), f.horizontalSpacer_2);
    EXPECT_EQ(f.frameMode->lineWidth(), 0);
    EXPECT_EQ(f.frameProfile->lineWidth(), 0);
    EXPECT_FALSE(f.cmbMode->isEditable());
}

TEST_F(ColourCameraSettings, ModeListIsFilledAtOnceWithoutSendingAnything)
{
    const QComboBox* mode = panel->Form().cmbMode;
    EXPECT_EQ(Texts(mode), (QStringList{"P", "Tv", "Av", "M"}));
    // The fixture set the mode to 2, and the list selects Av for it without waiting for a report.
    EXPECT_EQ(mode->currentIndex(), 2);
    EXPECT_EQ(mode->itemData(3).toInt(), 3);
    EXPECT_TRUE(camera->Sent().empty());
}

TEST_F(ColourCameraSettings, ReportsFromTheCameraThreadFillTheListsOnTheGuiThread)
{
    // The current value is set before the report so that the refill can select it: 250 stands at
    // index 2 of the reported list.
    camera->SetCurrent(ColorDeviceProperty::Shutter, 250);
    camera->ReportDescFromWorker(ColorDeviceProperty::Shutter, {0, 0, {60, 125, 250, 500}});
    const Ui::VexaCameraSettings& f = panel->Form();
    // Nothing is touched on the camera's thread.
    EXPECT_FALSE(f.frameShutter->isEnabled());
    EXPECT_EQ(f.cmbShutter->count(), 0);
    Deliver();
    EXPECT_TRUE(f.frameShutter->isEnabled());
    EXPECT_EQ(Texts(f.cmbShutter), (QStringList{"1/60", "1/125", "1/250", "1/500"}));
    EXPECT_EQ(f.cmbShutter->currentIndex(), 2);
    // A single entry, the GUI thread: the list was rebuilt once, and not on the worker that sent
    // the report.
    EXPECT_EQ(camera->RebuildThreads(), (std::vector<QThread*>{QThread::currentThread()}));
    EXPECT_TRUE(camera->Sent().empty()) << "a refill sends nothing";

    // A new list, in which the current value is missing: the first item.
    camera->ReportDescFromWorker(ColorDeviceProperty::Shutter, {0, 0, {30, 60}});
    Deliver();
    // 250 is not in {30, 60}, so the selection falls to index 0. That is a refill, not a choice,
    // and the camera must not receive 30.
    EXPECT_EQ(f.cmbShutter->currentIndex(), 0);
    EXPECT_TRUE(camera->Sent().empty());
}

TEST_F(ColourCameraSettings, EmptyAllowedListKeepsTheFrameDisabled)
{
    const Ui::VexaCameraSettings& f = panel->Form();
    // Both reports wait for the same Deliver(), and each affects its own frame: ISO stays disabled
    // while the aperture becomes usable.
    camera->ReportDescFromWorker(ColorDeviceProperty::Iso, {0, 0, {}});
    camera->ReportDescFromWorker(ColorDeviceProperty::Aperture, {0, 0, {28, 40}});
    Deliver();
    EXPECT_FALSE(f.frameISO->isEnabled());
    EXPECT_EQ(f.cmbISO->count(), 0);
    EXPECT_TRUE(f.frameAperture->isEnabled());

    // A list that empties again disables its frame.
    camera->ReportDescFromWorker(ColorDeviceProperty::Aperture, {0, 0, {}});
    Deliver();
    EXPECT_FALSE(f.frameAperture->isEnabled());
    EXPECT_EQ(f.cmbAperture->count(), 0);
}

TEST_F(ColourCameraSettings, ChoicesAreSentAndMovedSelectionsSentBackOnce)
{
    const Ui::VexaCameraSettings& f = panel->Form();
    camera->SetCurrent(ColorDeviceProperty::Iso, 100);
    camera->ReportDescFromWorker(ColorDeviceProperty::Iso, {0, 0, {100, 200, 400}});
    Deliver();

    // Setting the index from code counts as a choice, since the strip reacts to the changed index:
    // item 2 of {100, 200, 400} sends 400.
    f.cmbISO->setCurrentIndex(2);
    ASSERT_EQ(camera->Sent().size(), 1u);
    EXPECT_EQ(camera->Sent()[0], std::make_pair(ColorDeviceProperty::Iso, 400));

    // The camera reports another value: it is selected and sent back once.
    camera->ReportValueFromWorker(ColorDeviceProperty::Iso, 200);
    Deliver();
    EXPECT_EQ(f.cmbISO->currentIndex(), 1);
    ASSERT_EQ(camera->Sent().size(), 2u);
    EXPECT_EQ(camera->Sent()[1], std::make_pair(ColorDeviceProperty::Iso, 200));

    // The same value again changes nothing; one not in the list selects the
    // first item.
    camera->ReportValueFromWorker(ColorDeviceProperty::Iso, 200);
    Deliver();
    // Index 1 was already selected, so no change and no send follow. This is what ends the
    // exchange between camera and strip.
    EXPECT_EQ(camera->Sent().size(), 2u);
    camera->ReportValueFromWorker(ColorDeviceProperty::Iso, 12800);
    Deliver();
    EXPECT_EQ(f.cmbISO->currentIndex(), 0);
}

TEST_F(ColourCameraSettings, ProfileAndAutoFocusStayHiddenAndFillOnlyOnTheirSignals)
{
    const Ui::VexaCameraSettings& f = panel->Form();
    // The entries come from this list of the camera: the signal below is emitted with an empty
    // argument, yet both texts appear.
    camera->SetList(ColorDeviceProperty::Profile, {{QStringLiteral("Standard"), 1}, {QStringLiteral("Portrait"), 2}});
    camera->ReportDescFromWorker(ColorDeviceProperty::Profile, {0, 0, {1, 2}});
    camera->ReportDescFromWorker(ColorDeviceProperty::AutoFocus, {0, 0, {1}});
    Deliver();
    EXPECT_EQ(f.cmbProfile->count(), 0);
    emit panel->SignalFillProfile({});
    Deliver();
    EXPECT_EQ(Texts(f.cmbProfile), (QStringList{"Standard", "Portrait"}));
    EXPECT_TRUE(f.frameProfile->isHidden());
    EXPECT_TRUE(f.frameAF->isHidden());
}

TEST_F(ColourCameraSettings, ListsShareTheParentsWidth)
{
    parent->show();
    const Ui::VexaCameraSettings& f = panel->Form();
    int height = -1;
    // All eight lists count, the hidden Profile and AF included: the parent's 912 pixels / 8 = 114
    // each. Minimum and maximum are equal, so the layout cannot stretch them.
    for (QComboBox* combo : {f.cmbProfile, f.cmbMode, f.cmbShutter, f.cmbAperture, f.cmbWB, f.cmbExposure, f.cmbISO,
                             f.cmbAF}) {
        EXPECT_EQ(combo->minimumWidth(), 114) << combo->objectName().toStdString();
        EXPECT_EQ(combo->maximumWidth(), 114) << combo->objectName().toStdString();
        EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("arrow_down_thin.svg")));
        EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("selection-background-color: lightgray")));
        if (height < 0)
            height = combo->maximumHeight();
        EXPECT_EQ(combo->maximumHeight(), height);
    }
    // Laid out again: the style is not added twice.
    const QString sheet = f.cmbISO->styleSheet();
    panel->LayoutComboBoxes();
    EXPECT_EQ(f.cmbISO->styleSheet(), sheet);
}

TEST_F(ColourCameraSettings, DestroyingRemovesTheCallbacksFirst)
{
    EXPECT_TRUE(*callbacksLeft);
    // Stays queued until after the deletion. Qt discards events posted to an object once that
    // object is destroyed, so the later Deliver() reaches no dead widget.
    camera->ReportValueFromWorker(ColorDeviceProperty::Iso, 100);
    // Deleting a child also takes it out of its parent, so the parent does not delete it again.
    // From here on `panel` and `camera` dangle.
    delete panel;
    EXPECT_FALSE(*callbacksLeft);
    // A report queued before the end is dropped with the strip.
    Deliver();
}

TEST_F(ColourCameraSettings, ReplacedSettingsLoseTheirCallbacks)
{
    auto oldLeft = callbacksLeft;
    // The old fake goes with this call, so its flag is read through the shared pointer and
    // `camera` must not be used any more.
    panel->SetCameraSettings(std::make_unique<FakePhotoCamera>());
    EXPECT_FALSE(*oldLeft);
    // Null is accepted and leaves the strip without a camera.
    panel->SetCameraSettings(nullptr);
    EXPECT_EQ(panel->CameraSettings(), nullptr);
}

} // namespace

#include "tests/Sources/Device/Dialogs/ScreenshotSupport.h"

namespace {

// The string names the test below as suite and test; ColourSettingsScreenshot.OnAnXServer runs it
// by that name, so the two must be renamed together.
DEVICE_SCREENSHOT_PARENT(ColourSettingsScreenshot, "ColourCameraSettings.FilledOnX")

TEST_F(ColourCameraSettings, FilledOnX)
{
    if (!devicescreenshots::IsXChild())
        GTEST_SKIP() << "runs as the child of ColourSettingsScreenshot.OnAnXServer";
    // On a white background the dark pixels counted at the end come from what the strip draws,
    // such as its label texts.
    parent->setStyleSheet(QStringLiteral("background-color: white;"));
    // Each current value set here is the second entry of its list below, so a fall back to the
    // first item would be noticed: ISO would read 100 instead of 400.
    camera->SetCurrent(ColorDeviceProperty::Shutter, 125);
    camera->SetCurrent(ColorDeviceProperty::Aperture, 56);
    camera->SetCurrent(ColorDeviceProperty::WhiteBalance, 5200);
    camera->SetCurrent(ColorDeviceProperty::Exposure, 0);
    camera->SetCurrent(ColorDeviceProperty::Iso, 400);
    camera->ReportDescFromWorker(ColorDeviceProperty::Shutter, {0, 0, {60, 125, 250}});
    camera->ReportDescFromWorker(ColorDeviceProperty::Aperture, {0, 0, {40, 56, 80}});
    camera->ReportDescFromWorker(ColorDeviceProperty::WhiteBalance, {0, 0, {3200, 5200}});
    camera->ReportDescFromWorker(ColorDeviceProperty::Exposure, {0, 0, {-1, 0, 1}});
    camera->ReportDescFromWorker(ColorDeviceProperty::Iso, {0, 0, {100, 400, 1600}});
    Deliver();
    parent->move(0, 0);
    parent->show();
    const QImage shot = devicescreenshots::Grab(parent.get());
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(devicescreenshots::Save(shot, QStringLiteral("colour_camera_settings.png")));
    EXPECT_EQ(panel->Form().cmbISO->currentText(), QStringLiteral("ISO 400"));
    EXPECT_GT(devicescreenshots::Count(shot, devicescreenshots::Dark), 300);
}

} // namespace
