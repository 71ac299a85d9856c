#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountinfo/VexaAccountInfo.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QLineEdit>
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

// Both account dialogs open for the signed-in user; nobody signed in gets
// the sign-in question first, and declining it opens nothing.
TEST(VexaSettings, TheAccountButtonsOpenTheirDialogsForTheSignedInUser)
{
    VexaSettings settings(nullptr, nullptr);
    {
        auto boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
        DialogScript password("VexaChangePassword", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
        settings.ChangePasswordButton()->click();
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(password.StepsRun(), 0);
    }
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("ann@example.org");
    user->city = QStringLiteral("Oslo");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    QString city;
    DialogScript details("VexaAccountInfo", {[&](QWidget* dialog) {
                             city = static_cast<VexaAccountInfo*>(dialog)->Form().txtCity->text();
                             static_cast<QDialog*>(dialog)->reject();
                         }});
    DialogScript password("VexaChangePassword", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    settings.AccountDetailsButton()->click();
    settings.ChangePasswordButton()->click();
    EXPECT_EQ(details.StepsRun(), 1);
    EXPECT_EQ(city, QStringLiteral("Oslo"));
    EXPECT_EQ(password.StepsRun(), 1);
    SignInGate::Instance().SetState(0);
}

} // namespace
