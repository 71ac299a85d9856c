#include "tests/widgets/support/WidgetTestSupport.h"

#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmoratest::ScopedSize;

// The text an applier appends to a widget whose sheet is "X".
QString Appended(const std::function<void(QWidget*)>& apply)
{
    QWidget widget;
    widget.setStyleSheet(QStringLiteral("X"));
    apply(&widget);
    const QString sheet = widget.styleSheet();
    EXPECT_TRUE(sheet.startsWith(QLatin1Char('X'))) << sheet.toStdString();
    return sheet.mid(1);
}

TEST(StyleTexts, QuotedTextsWithTheBuiltInSizes)
{
    EXPECT_EQ(NormalFontSizeStyleSheet(), QStringLiteral("QWidget {font-size: 13px;}"));
    EXPECT_EQ(Appended(ApplySmallTextSize), QStringLiteral("QWidget{font-size: 11px;}"));
    EXPECT_EQ(Appended(ApplyLargeFontSize), QStringLiteral("QWidget{font-size: 17px;}"));
    EXPECT_EQ(Appended(ApplyIconSize), QStringLiteral(" QWidget { icon-size: 38px; }"));
    EXPECT_EQ(Appended(ApplyIconSizeStyle),
              QStringLiteral("\n\t\tQComboBox QAbstractItemView\n\t\t{\n\t\t\toutline: 0px;\n\t\t}\n\t\tQComboBox:disabled"
                             "\n\t\t{\n\t\t\tborder-color: transparent;\n\t\t}\n\t\tQPushButton\n\t\t{\n\t\t\t"
                             "icon-size: 38px;\n\t\t}\n\t\t\t"));
    EXPECT_EQ(Appended(ApplyLineEditPadding), QStringLiteral("QLineEdit {padding: 10px;}"));
    EXPECT_EQ(Appended(ApplyBorderlessStyle), QStringLiteral("QWidget{border:none;}"));
    EXPECT_EQ(Appended(ApplyHeaderSectionColor), QStringLiteral("QHeaderView::section{ background-color:rgb(206,206,206);}"));
    EXPECT_EQ(Appended(ApplyGreyTextColor), QStringLiteral("QWidget{color: #787878;}"));
    EXPECT_EQ(Appended([](QWidget* w) { ApplyTextColor(w, QColor(255, 0, 0, 128)); }),
              QStringLiteral("QWidget{color: #80ff0000;}"));
    EXPECT_EQ(Appended([](QWidget* w) { ApplySmallFontSize(w, QColor(52, 152, 219)); }),
              QStringLiteral("QWidget{font-size: 11px;}QWidget{color: #3498db;}"));
    EXPECT_EQ(Appended(ApplyWhiteLineEditStyle),
              QStringLiteral("QWidget{border:none;}QLineEdit {padding: 10px;}QLineEdit{background-color: white;}"));
    EXPECT_EQ(Appended(ApplyLightComboBoxStyle),
              ColoredComboBoxStyleSheet(QColor(241, 242, 242)) + LightComboBoxStyleSheet());
    EXPECT_TRUE(ColoredComboBoxStyleSheet(QColor(1, 2, 3)).contains(QStringLiteral("background-color: rgb(1, 2, 3);")));
    EXPECT_EQ(Appended([](QWidget* w) { ApplyComboBoxBackground(w, Qt::white); }),
              ColoredComboBoxStyleSheet(Qt::white));
    EXPECT_EQ(BackgroundColorDeclaration(QColor(231, 76, 60)), QStringLiteral("background-color: #e74c3c;\n}\n"));
    EXPECT_EQ(MainFrameStyleSheet(QColor(10, 20, 30, 128), 6).left(45),
              QStringLiteral("QFrame#mainFrame{background-color: #800a141e;"));
    EXPECT_TRUE(MainFrameStyleSheet(Qt::white, 6).contains(QStringLiteral("#ffffffff")));
}

TEST(StyleTexts, SizesAreReadAtEachCall)
{
    const ScopedSize normal(&SizesParams::NormalTextPx, 21);
    EXPECT_EQ(NormalFontSizeStyleSheet(), QStringLiteral("QWidget {font-size: 21px;}"));
    EXPECT_TRUE(BoldLabelStyleSheet().contains(QStringLiteral("font-size: 21px;")));
    EXPECT_TRUE(SloganStyleSheet().contains(QStringLiteral("font-size: 21px;")));
    const ScopedSize icon(&SizesParams::IconSize, 24);
    EXPECT_TRUE(Appended(ApplyComboBoxOutlineStyle).contains(QStringLiteral("QPushButton{icon-size: 24px;}")));
    const ScopedSize padding(&SizesParams::ComboBoxPadding, 7);
    EXPECT_TRUE(Appended([](QWidget* w) { ApplyComboBoxArrowStyle(w, true); })
                    .endsWith(QStringLiteral("QComboBox::drop-down{padding-right: 5px;}\nQComboBox{padding: 7px;}\n")));
    EXPECT_FALSE(Appended([](QWidget* w) { ApplyComboBoxArrowStyle(w, false); }).contains(QStringLiteral("padding")));
}

TEST(PushButtonStyleSheet, SidePaddingLinesStayEmptyWithoutSides)
{
    const QString withSides = PushButtonStyleSheet(true);
    const QString without = PushButtonStyleSheet(false);
    EXPECT_TRUE(withSides.startsWith(ButtonStyleSheet(ButtonStyleBlack)));
    EXPECT_TRUE(withSides.contains(QStringLiteral(
        "padding-top: 12px;\npadding-bottom: 12px;\npadding-left: 36px;\npadding-right: 36px;\n}")));
    EXPECT_TRUE(without.contains(QStringLiteral("padding-top: 12px;\npadding-bottom: 12px;\n\n\n}")));
    EXPECT_FALSE(without.contains(QStringLiteral("padding-left")));
    EXPECT_TRUE(without.endsWith(QStringLiteral("QToolButton{border: none;}\n")));
}

TEST(PushButtonPaddingStyleSheet, HoverSidesShrinkByTwo)
{
    EXPECT_EQ(PushButtonPaddingStyleSheet(20, 30, 5, 6),
              QStringLiteral("QPushButton{padding-left: 20px; padding-right: 30px;}\n"
                             "QPushButton:hover{padding-left: 18px; padding-right: 28px; padding-top: 5px; "
                             "padding-bottom: 6px;}\n"));
}

TEST(ApplyButtonStyle, AppendsTheLookAndIgnoresUnknownValues)
{
    QPushButton button;
    button.setStyleSheet(QStringLiteral("X"));
    ApplyButtonStyle(&button, ButtonStyleBlack);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("X") + ButtonStyleSheet(ButtonStyleBlack));
    EXPECT_TRUE(ButtonStyleSheet(ButtonStyleBlack).contains(QStringLiteral("background-color: rgb(0, 0, 0)")));

    QPushButton untouched;
    untouched.setStyleSheet(QStringLiteral("X"));
    ApplyButtonStyle(&untouched, static_cast<ButtonStyle>(7));
    ApplyButtonStyle(&untouched, static_cast<ButtonStyle>(-1));
    EXPECT_EQ(untouched.styleSheet(), QStringLiteral("X"));
    EXPECT_EQ(untouched.cursor().shape(), Qt::ArrowCursor);
    ApplyButtonStyle(nullptr, ButtonStyleBlack);
}

TEST(ApplyButtonStyle, LinksGetTheHandCursorAndTheUnderline)
{
    for (ButtonStyle style : {ButtonStyleLink, ButtonStyleUnderlinedLink}) {
        QPushButton button;
        ApplyButtonStyle(&button, style);
        EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(ButtonStyleSheet(ButtonStyleUnderlinedLink),
              ButtonStyleSheet(ButtonStyleLink) + QStringLiteral(" QPushButton{ text-decoration: underline; }"));
}

TEST(ApplyButtonStyle, WhiteBorderedHoverPaddingFollowsSidePadding)
{
    const ScopedSize side(&SizesParams::BtnSidePadding, 12);
    EXPECT_TRUE(ButtonStyleSheet(ButtonStyleWhiteBordered)
                    .contains(QStringLiteral("QPushButton:pressed, QPushButton:hover{color: black; border: 2px solid "
                                             "black; padding-left: 10px; padding-right: 10px;}")));
}

TEST(PanelStyles, PutInFrontAndSelectTheWidgetByName)
{
    QFrame frame;
    frame.setObjectName(QStringLiteral("frMain"));
    frame.setStyleSheet(QStringLiteral("Y"));
    ApplyLightPanelStyle(&frame);
    EXPECT_TRUE(frame.styleSheet().startsWith(
        QStringLiteral("QWidget#frMain{border-width: 0px; background-color: rgb(241, 242, 242);}")));
    EXPECT_TRUE(frame.styleSheet().endsWith(QLatin1Char('Y')));

    QWidget unnamed;
    EXPECT_TRUE(WhitePanelStyleSheet(&unnamed).startsWith(QStringLiteral("QWidget#{")));
    EXPECT_TRUE(LightPanelStyleSheet(nullptr).isEmpty());
    EXPECT_TRUE(BorderedPanelStyleSheet(nullptr).isEmpty());

    QWidget slider;
    slider.setStyleSheet(QStringLiteral("Y"));
    ApplySliderStyle(&slider);
    EXPECT_EQ(slider.styleSheet(), SliderStyleSheet() + QStringLiteral("Y"));
}

TEST(StyleAppliers, NullWidgetsAreIgnored)
{
    const std::function<void(QWidget*)> appliers[] = {
        ApplySmallTextSize, ApplyLargeFont, ApplyGreyTextColor, ApplyRadioButtonStyle, ApplyWhiteLineEditStyle,
        ApplyLightPanelStyle, ApplyHoverPanelStyle, ApplyWhiteLabelStyle, ApplyLightComboBoxStyle,
        ApplyHeaderSortArrows, ApplyTableViewStyle, ClearStyleSheet, SetBoldFont, MarkInvalid, ClearInvalidMark,
        [](QWidget* w) { ApplyComboBoxStyle(w, true); },
        [](QWidget* w) { ApplyBackgroundColor(w, Qt::red); },
        [](QWidget* w) { ApplyMenuStyle(w, QSize(10, 10), Qt::white, Qt::black); }};
    for (const auto& apply : appliers)
        apply(nullptr);
}

TEST(ApplyLargeFont, LargeBoldAndTitleColoured)
{
    QWidget widget;
    ApplyLargeFont(&widget);
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget{font-size: 17px;}QWidget{color: #191919;}"));
    EXPECT_EQ(widget.font().weight(), 75);
}

TEST(FontWeights, SetOnACopyOfTheCurrentFont)
{
    QWidget widget;
    QFont font = widget.font();
    font.setItalic(true);
    widget.setFont(font);
    SetBoldFont(&widget);
    EXPECT_EQ(widget.font().weight(), 75);
    SetDemiBoldFont(&widget);
    EXPECT_EQ(widget.font().weight(), 63);
    SetNormalFont(&widget);
    EXPECT_EQ(widget.font().weight(), 50);
    EXPECT_TRUE(widget.font().italic());
}

TEST(ApplyComboBoxStyle, GivesTheBoxAPlainListPopup)
{
    QComboBox box;
    ApplyComboBoxStyle(&box, false);
    ASSERT_NE(box.view(), nullptr);
    EXPECT_STREQ(box.view()->metaObject()->className(), "QListView");
    // Owned by the box through the popup's container window.
    bool ownedByBox = false;
    for (QObject* parent = box.view()->parent(); parent; parent = parent->parent())
        ownedByBox = ownedByBox || parent == &box;
    EXPECT_TRUE(ownedByBox);
    EXPECT_TRUE(box.styleSheet().contains(QStringLiteral("QListView::item:hover{background-color: rgb(241, 242, 242);")));

    QWidget notABox;
    ApplyComboBoxStyle(&notABox, false);
    EXPECT_TRUE(notABox.styleSheet().contains(WhiteComboBoxStyleSheet()));
}

TEST(ApplyMenuStyle, ReplacesTheStyleSheet)
{
    QWidget menu;
    menu.setStyleSheet(QStringLiteral("Z"));
    ApplyMenuStyle(&menu, QSize(120, 30), QColor(241, 242, 242), QColor(198, 198, 198));
    EXPECT_TRUE(menu.styleSheet().startsWith(QStringLiteral("QMenu{background-color: #f1f2f2;}")));
    EXPECT_TRUE(menu.styleSheet().contains(QStringLiteral("min-width: 120px;")));
    EXPECT_TRUE(menu.styleSheet().contains(QStringLiteral("QMenu::item:selected{background-color: #c6c6c6;}")));
    EXPECT_FALSE(menu.styleSheet().contains(QLatin1Char('Z')));
    ClearStyleSheet(&menu);
    EXPECT_TRUE(menu.styleSheet().isEmpty());
}

TEST(InvalidMark, MarkingTwiceAndClearingOnceLeavesNoMark)
{
    QWidget field;
    field.setObjectName(QStringLiteral("email"));
    field.setStyleSheet(QStringLiteral("QLineEdit{color: black;}"));
    EXPECT_EQ(ErrorBorderStyleSheet(QStringLiteral("email")),
              QStringLiteral(" \nQWidget#email{border-color: red; border-style: solid; border-width: 1px;}"));
    MarkInvalid(&field);
    MarkInvalid(&field);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("QLineEdit{color: black;}") + ErrorBorderStyleSheet("email"));
    ClearInvalidMark(&field);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("QLineEdit{color: black;}"));

    // Copies added by other code are all removed.
    field.setStyleSheet(ErrorBorderStyleSheet("email") + QStringLiteral("A") + ErrorBorderStyleSheet("email"));
    ClearInvalidMark(&field);
    EXPECT_EQ(field.styleSheet(), QStringLiteral("A"));
}

TEST(IndicatorStyleSheet, ZeroSizesMeanNineteenWithoutUnit)
{
    const QString text = BuildCheckBoxIndicatorStyle(0, 24);
    EXPECT_TRUE(text.startsWith(QStringLiteral("QCheckBox{spacing: 5px;}")));
    EXPECT_TRUE(text.contains(QStringLiteral("QCheckBox::indicator{width: 19; height: 24;}")));
    EXPECT_TRUE(text.contains(QStringLiteral("QCheckBox::indicator:checked:pressed{image: "
                                             "url(:/Revidovuz/icons/grey/checkboxes/chb_checked.svg);}")));
    EXPECT_TRUE(TableIndicatorStyleSheet(16, 0).contains(QStringLiteral("QTableView::indicator{width: 16; height: 19;}")));
}

// Every text parses as rules: Qt warns about a sheet it cannot read and
// then drops what follows the fault.
TEST(StyleTexts, EveryTextParses)
{
    QWidget named;
    named.setObjectName(QStringLiteral("panel"));
    const QString texts[] = {
        NormalFontSizeStyleSheet(), PushButtonStyleSheet(true), PushButtonStyleSheet(false),
        PushButtonPaddingStyleSheet(1, 2, 3, 4), LightPanelStyleSheet(&named), WhitePanelStyleSheet(&named),
        BorderedPanelStyleSheet(&named), ComboBoxListStyleSheet(Qt::red, 100), DarkComboBoxStyleSheet(),
        ComboBoxViewStyleSheet(), WhiteComboBoxStyleSheet(), ColoredComboBoxStyleSheet(Qt::red),
        LightComboBoxStyleSheet(), SpinBoxStyleSheet(), ShadedSpinBoxStyleSheet(), DoubleSpinBoxStyleSheet(),
        LineEditStyleSheet(), TextEditStyleSheet(), ProgressBarStyleSheet(), SliderStyleSheet(),
        DarkSliderStyleSheet(), BoldLabelStyleSheet(), GreyLabelStyleSheet(), MainFrameStyleSheet(Qt::red, 4),
        SloganStyleSheet(), BuildCheckBoxIndicatorStyle(0, 0), TableIndicatorStyleSheet(0, 0),
        ErrorBorderStyleSheet(QStringLiteral("panel")), ButtonStyleSheet(ButtonStyleBlack),
        ButtonStyleSheet(ButtonStyleDarkGrey), ButtonStyleSheet(ButtonStyleWhiteBordered),
        ButtonStyleSheet(ButtonStyleGrey), ButtonStyleSheet(ButtonStyleLightGrey), ButtonStyleSheet(ButtonStyleLink),
        ButtonStyleSheet(ButtonStyleUnderlinedLink)};
    const std::function<void(QWidget*)> appliers[] = {
        ApplyLargeFont, ApplyRadioButtonStyle, ApplyWhiteLineEditStyle, ApplyHoverPanelStyle, ApplyWhiteFrameStyle,
        ApplyWhiteLabelStyle, ApplyComboBoxOutlineStyle, ApplyHeaderSectionColor, ApplyHeaderSectionStyle,
        ApplyHeaderSortArrows, ApplyTableViewStyle, ApplyTableWidgetItemStyle, ApplyIconSize, ApplyIconSizeStyle,
        [](QWidget* w) { ApplyComboBoxStyle(w, true); },
        [](QWidget* w) { ApplyListViewStyle(w, Qt::white, Qt::gray); },
        [](QWidget* w) { ApplyMenuStyle(w, QSize(100, 20), Qt::white, Qt::gray); }};

    velmoratest::StyleSheetWarnings warnings;
    for (const QString& text : texts) {
        QWidget window;
        QPushButton button(&window);
        window.setStyleSheet(text);
        button.grab();
        EXPECT_TRUE(warnings.Take().isEmpty()) << text.toStdString();
    }
    for (const auto& apply : appliers) {
        QWidget window;
        window.setObjectName(QStringLiteral("panel"));
        QPushButton button(&window);
        apply(&window);
        button.grab();
        EXPECT_TRUE(warnings.Take().isEmpty()) << window.styleSheet().toStdString();
    }
}

} // namespace
