/*
 * Runs the real dialog and works its widgets from inside its event loop. RunWith queues an action
 * and calls Run, which blocks until the dialog closes and answers whether it was saved. The dialog
 * tests set values first, act on widgets found by object name, and in the saving cases read the
 * outcome from GetValues afterwards. The built-in defaults are loaded once for the suite, since a
 * reset goes back to them.
 */
#include "screens/share/embed/AutoRotateOptions.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

class AutoRotateOptionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
};

// The zero timer fires only when the event loop inside Run turns, so the action meets an open
// dialog. The action has to lead to the dialog closing, or Run does not return. With the dialog as
// context object, the action is dropped if the dialog is destroyed first.
bool RunWith(AutoRotateOptions& dialog, std::function<void()> act)
{
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.Run();
}

// Name and type must both match the dialog's widget: findChild gives null otherwise, and the
// callers use the result directly.
template <class T>
T* Child(QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

TEST_F(AutoRotateOptionsTest, ResetAndTheIconButtonRestoreTheDefaultsWithoutClosing)
{
    for (const char* button : {"toolBtnReset", "toolBtnImage"}) {
        AutoRotateOptions dialog;
        // All three values differ from the defaults of 10, 2 and clockwise, so a reset that left
        // one out would show.
        dialog.SetValues({33.0f, 7.5f, false});
        bool openAfter = false;
        const bool saved = RunWith(dialog, [&] {
            Child<QToolButton>(dialog, button)->click();
            // Has to be read inside the action, because after Run the dialog is closed in either
            // case.
            openAfter = dialog.isVisible();
            EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "spinTime")->value(), 10.0);
            EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "spinDelay")->value(), 2.0);
            EXPECT_EQ(Child<QComboBox>(dialog, "cmbARDir")->currentText(), QStringLiteral("Clockwise"));
            Child<QPushButton>(dialog, "btnSave")->click();
        });
        EXPECT_TRUE(openAfter) << button;
        EXPECT_TRUE(saved);
        EXPECT_EQ(dialog.GetValues().turnAroundTime, 10.0f);
        EXPECT_EQ(dialog.GetValues().lagTime, 2.0f);
        EXPECT_TRUE(dialog.GetValues().clockwise);
    }
}

TEST_F(AutoRotateOptionsTest, CancelEscapeAndEnterAnswerNotSaved)
{
    const std::function<void(AutoRotateOptions&)> answers[] = {
        [](AutoRotateOptions& d) { Child<QPushButton>(d, "btnCancel")->click(); },
        [](AutoRotateOptions& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](AutoRotateOptions& d) { QTest::keyClick(&d, Qt::Key_Return); },
        [](AutoRotateOptions& d) {
            // Enter pressed inside a spin box ends the editing there and must not save the dialog
            // either.
            Child<QDoubleSpinBox>(d, "spinTime")->setFocus();
            QTest::keyClick(Child<QDoubleSpinBox>(d, "spinTime"), Qt::Key_Enter);
        },
    };
    for (const auto& answer : answers) {
        AutoRotateOptions dialog;
        dialog.SetValues({20.0f, 5.0f, true});
        EXPECT_FALSE(RunWith(dialog, [&] { answer(dialog); }));
    }
}

TEST_F(AutoRotateOptionsTest, SavedValuesStayInsideTheRangesAndCarryTheDirection)
{
    // Values outside 2 to 60 for the time and 1 to 10 for the delay end at the nearest edge: 0.5
    // becomes 2 and 50 becomes 10. The third row is set clockwise but picks index 1, so the choice
    // in the box decides the direction.
    const struct
    {
        AutoRotateSettings in;
        int direction;
        float time;
        float delay;
        bool clockwise;
    } cases[] = {
        {{0.5f, 0.2f, true}, 0, 2.0f, 1.0f, true},
        {{100.0f, 50.0f, true}, 0, 60.0f, 10.0f, true},
        {{12.25f, 3.5f, true}, 1, 12.25f, 3.5f, false},
    };
    for (const auto& c : cases) {
        AutoRotateOptions dialog;
        dialog.SetValues(c.in);
        EXPECT_TRUE(RunWith(dialog, [&] {
            Child<QComboBox>(dialog, "cmbARDir")->setCurrentIndex(c.direction);
            Child<QPushButton>(dialog, "btnSave")->click();
        }));
        EXPECT_EQ(dialog.GetValues().turnAroundTime, c.time);
        EXPECT_EQ(dialog.GetValues().lagTime, c.delay);
        EXPECT_EQ(dialog.GetValues().clockwise, c.clockwise);
    }
}

TEST_F(AutoRotateOptionsTest, TakesAFiveToThreeShapeOnlyWhereTheScreenIsWider)
{
    // The wanted width is five thirds of the height: 300 gives 500, and 301 gives 501.67, cut to
    // 501. It is used only on a screen strictly wider than that, so 501 allows 500 while a screen
    // of 500 leaves the width at 420.
    const struct
    {
        int width, height, screen, fitted;
    } cases[] = {{420, 300, 1920, 500}, {420, 300, 501, 500}, {420, 300, 500, 420}, {420, 300, 320, 420},
                 {420, 301, 1920, 501}};
    for (const auto& c : cases)
        EXPECT_EQ(AutoRotateOptions::FittedWidth(c.width, c.height, c.screen), c.fitted) << c.height << " " << c.screen;
}

} // namespace
