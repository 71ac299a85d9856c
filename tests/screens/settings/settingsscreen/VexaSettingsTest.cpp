#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using screentest::DialogScript;

TEST(VexaSettings, ThePresetManagerButtonOpensThePresetManager)
{
    VexaSettings settings(nullptr, nullptr);
    ASSERT_TRUE(settings.PresetManagerButton());
    QString title;
    DialogScript script("VexaProfilesManagement", {[&](QWidget* dialog) {
                            title = dialog->windowTitle();
                            static_cast<QDialog*>(dialog)->reject();
                        }});
    settings.PresetManagerButton()->click();
    EXPECT_EQ(script.StepsRun(), 1);
    EXPECT_FALSE(title.isEmpty());
}

} // namespace
