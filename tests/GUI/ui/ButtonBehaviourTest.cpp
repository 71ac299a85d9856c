#include "tests/GUI/ui/FormFixture.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using formtest::FormTest;

namespace {

class ButtonBehaviour : public FormTest
{
protected:
    QAbstractButton* Button(const char* name) const
    {
        QAbstractButton* button = Find<QAbstractButton>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    std::vector<QAbstractButton*> Buttons(std::initializer_list<const char*> names) const
    {
        std::vector<QAbstractButton*> buttons;
        for (const char* name : names)
            buttons.push_back(Button(name));
        return buttons;
    }

    static std::vector<bool> Checked(const std::vector<QAbstractButton*>& buttons)
    {
        std::vector<bool> checked;
        for (QAbstractButton* button : buttons)
            checked.push_back(button->isChecked());
        return checked;
    }
};

} // namespace

TEST_F(ButtonBehaviour, ThemeButtonsFormOneExclusiveGroup)
{
    const auto themes = Buttons({"btnClassicTheme", "btnSeaTheme", "btnTropicTheme", "btnRomanticTheme"});
    EXPECT_EQ(Checked(themes), std::vector<bool>({false, false, false, false}));
    themes[1]->click();
    EXPECT_EQ(Checked(themes), std::vector<bool>({false, true, false, false}));
    themes[3]->click();
    EXPECT_EQ(Checked(themes), std::vector<bool>({false, false, false, true}));
    themes[3]->click(); // a click on the checked theme keeps it
    EXPECT_EQ(Checked(themes), std::vector<bool>({false, false, false, true}));
    // The background button is auto-exclusive too but not checkable: no part of the group.
    Button("btnBackground")->click();
    EXPECT_TRUE(themes[3]->isChecked());
}

TEST_F(ButtonBehaviour, SurfaceTextureAndOneMultiColorAreRadioPairs)
{
    const std::pair<const char*, const char*> pairs[] = {{"btnSurfaceSM", "btnTextureSM"},
                                                         {"btnOneColor", "btnMultiColor"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first);
        const auto pair = Buttons({first, second});
        EXPECT_EQ(Checked(pair), std::vector<bool>({false, false}));
        pair[0]->click();
        EXPECT_EQ(Checked(pair), std::vector<bool>({true, false}));
        pair[1]->click();
        EXPECT_EQ(Checked(pair), std::vector<bool>({false, true}));
        pair[1]->click();
        EXPECT_EQ(Checked(pair), std::vector<bool>({false, true}));
    }
}

TEST_F(ButtonBehaviour, GroupsThatTheFormLeavesNonExclusive)
{
    const std::initializer_list<const char*> groups[] = {
        {"rBtnStatic", "rBtnMotion"},
        {"btnOther", "btnHighres", "btnShoes", "btnToys"},
        {"selfie", "scan", "turntableScan", "calibration"},
        {"btnAccount", "btnSettings", "btnHelp"},
    };
    for (const auto& names : groups) {
        const auto group = Buttons(names);
        for (QAbstractButton* button : group)
            button->click();
        for (QAbstractButton* button : group)
            EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
    }
}

TEST_F(ButtonBehaviour, ActionButtonsNeverStayChecked)
{
    for (const char* name : {"btnBackground", "btnSaveCut", "btnSaveCutParams", "btnContinueEdit",
                             "btnContinueVideoShift", "btnExport", "btnColors", "btnMakeSelfie",
                             "btnTurntableHeadScan", "btnLogOut", "btnBack", "btnExit"}) {
        QAbstractButton* button = Button(name);
        button->click();
        button->click();
        button->click();
        EXPECT_FALSE(button->isChecked()) << name;
        EXPECT_FALSE(button->isCheckable()) << name;
    }
}

TEST_F(ButtonBehaviour, TextsThatAreEasyToGetWrong)
{
    EXPECT_EQ(Button("btnExport")->text(), QStringLiteral("Export  Model"));
    EXPECT_EQ(Button("btnHighres")->text(), QStringLiteral(" High-res"));
    // "&&" is the escape for one shown ampersand, so the button has no mnemonic.
    EXPECT_EQ(Button("btnSettings")->text(), QStringLiteral("Help && Options"));
    EXPECT_TRUE(QKeySequence::mnemonic(Button("btnSettings")->text()).isEmpty());
    EXPECT_EQ(Button("btnRotateCrop")->text(), QString::fromUtf8("90\xC2\xB0 Rotate"));
    EXPECT_EQ(Button("btnCamera")->text(), Button("btnSettingsInSelfie")->text());
}
