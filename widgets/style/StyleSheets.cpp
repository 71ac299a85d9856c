/*
 * Builds style sheet texts and returns them as strings; a widget is touched just to read its
 * object name. Panels, spin boxes, sliders and check indicators each have one shared template that
 * thin functions fill with their own selector, colours or sizes, so an edit to a template changes
 * all its variants. Pixel sizes taken from Settings::Sizes() are read while the text is built, so
 * a text that was built earlier keeps its old numbers. Texts that show icons get their urls
 * through IconUrl.
 */
#include "widgets/style/StyleSheets.h"

#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleText.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QWidget>

namespace {

// Shared by the coloured and the light combo-box texts, so both show the same arrow.
const char* const kArrowDownBold = ":/Revidovuz/icons/grey/arrows/arrow_down_bold.svg";

// The texts that name icons make sure the icons are registered.
QString IconUrl(const char* path)
{
    InitWidgetIconResources();
    return QStringLiteral("url(%1)").arg(QLatin1String(path));
}

// The id keeps border and background on the one widget, where a bare QWidget rule would spread
// them to its children. For a widget named card the result is QWidget#card{...}. A null widget
// gives an empty text, which adds nothing to a sheet.
QString PanelStyleSheet(const QWidget* widget, const QString& declarations)
{
    if (!widget)
        return QString();
    return QStringLiteral("QWidget#") + widget->objectName() + QStringLiteral("{") + declarations +
           QStringLiteral("}");
}

// The spin-box rules for QSpinBox or QDoubleSpinBox; the extra declaration
// closes the box's own rule.
QString SpinBoxRules(const QString& type, const QString& extraDeclaration)
{
    // One arg call with four strings fills the markers in a single pass, so a percent sign inside
    // an inserted text is not taken for a marker. The box's border is styled here, and Qt then
    // expects the sub-controls to be styled too, hence the rules for both buttons and both arrows.
    return QStringLiteral("%1{border-style: solid; border-width: 1px; border-radius: 2px; border-color: #787878; "
                          "padding-left: 7px; selection-background-color: #444444; selection-color: #ffffff;%2}\n"
                          "%1::up-button{border-style: none; padding-top: 7px; padding-right: 1px;}\n"
                          "%1::up-arrow{image: %3; width: 9px; height: 6px;}\n"
                          "%1::down-button{border-style: none; padding-bottom: 6px; padding-right: 1px;}\n"
                          "%1::down-arrow{image: %4; width: 9px; height: 7px;}\n")
        .arg(type, extraDeclaration, IconUrl(":/Revidovuz/icons/grey/arrows/up.svg"),
             IconUrl(":/Revidovuz/icons/grey/arrows/down.svg"));
}

QString SliderRules(const char* addPage, const char* subPage)
{
    // The handle is taller than the groove, and the negative margin lets it stick out by 6 pixels
    // on each side: 8 + 6 + 6 gives its height of 20. The sub-page is the stretch before the
    // handle and the add-page the one after it.
    return QStringLiteral("QSlider::groove:horizontal{border-width: 1px; height: 8px; background: #f1f2f2; "
                          "border-radius: 2px;}\n"
                          "QSlider::handle:horizontal{background: black; width: 8px; height: 20px; "
                          "margin: -6px 0px; border-radius: 4px;}\n"
                          "QSlider::add-page:horizontal{background: %1; border-radius: 2px;}\n"
                          "QSlider::sub-page:horizontal{background: %2; border-radius: 2px;}\n")
        .arg(QLatin1String(addPage), QLatin1String(subPage));
}

// Added after the markers of the surrounding text are filled. The :editable state makes it more
// specific than a plain QComboBox rule, so its selection colours win in boxes the user can type
// into.
const char* const kEditableSelection =
    "QComboBox:editable{selection-background-color: #444444; selection-color: #ffffff;}\n";

} // namespace

QString NormalFontSizeStyleSheet()
{
    return QStringLiteral("QWidget {font-size: %1px;}").arg(Settings::Sizes().NormalTextPx);
}

QString ButtonStyleSheet(ButtonStyle style)
{
    // There is no default branch: a value outside the enumeration drops out of the switch to the
    // empty text at the end.
    switch (style) {
    case ButtonStyleBlack:
        return QStringLiteral("QPushButton{background-color: rgb(0, 0, 0); color: white; border-style: outset;}\n"
                              "QPushButton:pressed, QPushButton:hover{background-color: rgb(77, 77, 77);}\n"
                              "QPushButton:disabled{background-color: rgb(202, 202, 202);}\n");
    case ButtonStyleDarkGrey:
        return QStringLiteral("QPushButton{background-color: rgb(68, 68, 68); color: white; border-style: outset;}\n"
                              "QPushButton:pressed, QPushButton:hover{background-color: rgb(124, 124, 124);}\n"
                              "QPushButton:disabled{background-color: rgb(199, 199, 199);}\n");
    case ButtonStyleWhiteBordered:
        // The border thickens from 1 to 2 pixels under the mouse, and the side paddings give way
        // by 2: a BtnSidePadding of 12 yields 10. The resting padding is not part of this text;
        // PushButtonStyleSheet writes it from the same setting.
        return QStringLiteral("QPushButton{background-color: white; color: #333333; border: 1px solid black;}\n"
                              "QPushButton:pressed, QPushButton:hover{color: black; border: 2px solid black; "
                              "padding-left: %1px; padding-right: %1px;}\n"
                              "QPushButton:disabled{color: #828282; border: 1px solid #828282;}\n")
            .arg(Settings::Sizes().BtnSidePadding - 2);
    case ButtonStyleGrey:
        // This look and the light grey one have no rule for the disabled state, unlike the three
        // before them.
        return QStringLiteral("QPushButton{background-color: rgb(191, 191, 191); border: 1px solid rgb(191, 191, 191); "
                              "color: white;}\n"
                              "QPushButton:pressed, QPushButton:hover{background-color: black; border-color: black; "
                              "color: white;}\n");
    case ButtonStyleLightGrey:
        return QStringLiteral("QPushButton{background-color: rgb(241, 242, 242); border: 1px solid rgb(241, 242, 242); "
                              "color: black;}\n"
                              "QPushButton:pressed, QPushButton:hover{background-color: black; border-color: black; "
                              "color: white;}\n");
    case ButtonStyleLink:
        // On a widget's own sheet the zero padding beats paddings from the application's sheet,
        // because Qt gives the widget's sheet precedence.
        return QStringLiteral("QPushButton{background-color: transparent; color: rgb(34, 34, 34); padding: 0px;}\n");
    case ButtonStyleUnderlinedLink:
        // Calls itself once for the plain link, so changes to that look carry over to the
        // underlined one.
        return ButtonStyleSheet(ButtonStyleLink) + QStringLiteral(" QPushButton{ text-decoration: underline; }");
    }
    // Callers can test for this empty text to detect an unknown style, as ApplyButtonStyle does.
    return QString();
}

QString PushButtonStyleSheet(bool sidePaddings)
{
    const SizesParams& sizes = Settings::Sizes();
    // Without side paddings both strings are empty and leave blank lines inside the rule, which
    // the style sheet parser skips.
    const QString left = sidePaddings ? QStringLiteral("padding-left: %1px;").arg(sizes.BtnSidePadding) : QString();
    const QString right = sidePaddings ? QStringLiteral("padding-right: %1px;").arg(sizes.BtnSidePadding) : QString();
    // The black look sets no padding, so the second QPushButton rule adds to it and overrides
    // nothing. The number goes in first and fills both uses of %1, then the two strings take %2
    // and %3. With a top padding of 6 and a side padding of 12 the button gets 6 above and below
    // and 12 left and right.
    return ButtonStyleSheet(ButtonStyleBlack) +
           QStringLiteral("QPushButton{\npadding-top: %1px;\npadding-bottom: %1px;\n%2\n%3\n}\n"
                          "QToolButton{border: none;}\n")
               .arg(sizes.BtnTopPadding)
               .arg(left, right);
}

// The top and bottom values take effect under the mouse only; the resting rule sets just the
// sides. Left and right should be at least 2, since the hover rule takes 2 from each: 12 and 10
// become 10 and 8.
QString PushButtonPaddingStyleSheet(int left, int right, int top, int bottom)
{
    return QStringLiteral("QPushButton{padding-left: %1px; padding-right: %2px;}\n"
                          "QPushButton:hover{padding-left: %3px; padding-right: %4px; padding-top: %5px; "
                          "padding-bottom: %6px;}\n")
        .arg(left)
        .arg(right)
        .arg(left - 2)
        .arg(right - 2)
        .arg(top)
        .arg(bottom);
}

QString LightPanelStyleSheet(const QWidget* widget)
{
    return PanelStyleSheet(widget, QStringLiteral("border-width: 0px; background-color: rgb(241, 242, 242);"));
}

QString WhitePanelStyleSheet(const QWidget* widget)
{
    return PanelStyleSheet(widget, QStringLiteral("border-width: 0px; background-color: white;"));
}

// Unlike the light and white panels, which set the border width to 0, this one draws a 1 pixel
// black line.
QString BorderedPanelStyleSheet(const QWidget* widget)
{
    return PanelStyleSheet(widget, QStringLiteral("border-color: black; border-style: solid; border-width: 1px; "
                                                  "background-color: white;"));
}

QString BackgroundColorDeclaration(const QColor& color)
{
    return QStringLiteral("background-color: %1;\n}\n").arg(StyleColorName(color));
}

QString ComboBoxListStyleSheet(const QColor& selected, int minWidth)
{
    // The minimum width applies to the popup list, so the list can be wider than the closed box.
    // The left padding is repeated for selected items so that their text lines up with the others.
    return QStringLiteral("QComboBox QAbstractItemView{border: 0; min-width: %1px;}\n"
                          "QComboBox QAbstractItemView::item{border: none; padding-left: 15px;}\n"
                          "QComboBox QAbstractItemView::item:selected{background: %2; padding-left: 15px;}\n")
        .arg(minWidth)
        .arg(StyleRgb(selected));
}

// Covers the box itself and says nothing of the popup list, which has its own text in
// ComboBoxViewStyleSheet.
QString DarkComboBoxStyleSheet()
{
    return QStringLiteral("QComboBox{background-color: black; color: white; selection-color: rgb(68, 68, 68); "
                          "selection-background-color: black;}\n"
                          "QComboBox::hover{background-color: rgb(68, 68, 68);}\n");
}

QString ComboBoxViewStyleSheet()
{
    // A descendant selector: written as a sub-control ("QComboBox::...") the
    // rule would select nothing and the popup would keep the default look.
    return QStringLiteral("QComboBox QAbstractItemView{background-color: transparent; "
                          "selection-background-color: rgb(68, 68, 68);}\n");
}

QString WhiteComboBoxStyleSheet()
{
    // Selected text is black on light gray in the list, while an editable box shows white on dark
    // grey in its edit field through the rule added last.
    return QStringLiteral("QComboBox{background-color: white; selection-color: black; border: 1px solid gray;}\n"
                          "QComboBox QAbstractItemView{background-color: white; selection-color: black; "
                          "selection-background-color: lightgray; outline: 0;}\n") +
           QLatin1String(kEditableSelection);
}

QString ColoredComboBoxStyleSheet(const QColor& background)
{
    // The arg call belongs to the first literal alone, since it binds tighter than the plus signs;
    // the texts joined after it hold no markers. The background fills %1 and the arrow url %2.
    return QStringLiteral("QComboBox{border: 4px solid transparent; selection-background-color: rgb(68, 68, 68); "
                          "background-color: %1; color: black;}\n"
                          "QComboBox::drop-down{border-color: transparent;}\n"
                          "QComboBox::down-arrow{image: %2;}\n")
               .arg(StyleRgb(background), IconUrl(kArrowDownBold)) +
           QLatin1String(kEditableSelection) +
           QStringLiteral("QComboBox QAbstractItemView{background-color: white; selection-background-color: lightgray; "
                          "selection-color: black; outline: 0;}\n");
}

// Has no rule for the popup list. ApplyLightComboBoxStyle gets that from
// ColoredComboBoxStyleSheet, which it applies just before this text.
QString LightComboBoxStyleSheet()
{
    return QStringLiteral("QComboBox{border: 0px solid rgb(34, 34, 34); selection-background-color: rgb(68, 68, 68); "
                          "color: black; background-color: rgb(240, 240, 240);}\n"
                          "QComboBox::drop-down{border-color: transparent;}\n"
                          "QComboBox::down-arrow{image: %1;}\n")
               .arg(IconUrl(kArrowDownBold)) +
           QLatin1String(kEditableSelection);
}

QString SpinBoxStyleSheet()
{
    return SpinBoxRules(QStringLiteral("QSpinBox"), QString());
}

QString ShadedSpinBoxStyleSheet()
{
    // The extra declaration starts with a space because it is placed right behind the last
    // semicolon of the box's own rule.
    return SpinBoxRules(QStringLiteral("QSpinBox"), QStringLiteral(" background-color: rgb(234, 234, 234);"));
}

QString DoubleSpinBoxStyleSheet()
{
    return SpinBoxRules(QStringLiteral("QDoubleSpinBox"), QString());
}

QString LineEditStyleSheet()
{
    return QStringLiteral("QLineEdit{border: 1px solid #787878; selection-background-color: #444444; "
                          "selection-color: #ffffff;}\n");
}

QString TextEditStyleSheet()
{
    // One block serves both editors so that they look alike. QPlainTextEdit does not derive from
    // QTextEdit, so a single type selector would miss one of them.
    const QString declarations = QStringLiteral("{border-color: #484848; border-style: solid; border-width: 1px; "
                                                "selection-background-color: #444444; selection-color: #ffffff;}\n");
    return QStringLiteral("QPlainTextEdit") + declarations + QStringLiteral("QTextEdit") + declarations;
}

QString ProgressBarStyleSheet()
{
    return QStringLiteral("QProgressBar{border: 1px solid #222222; border-radius: 3px; text-align: left;}\n"
                          "QProgressBar::chunk{background-color: #222222;}\n");
}

QString SliderStyleSheet()
{
    // The part after the handle has the same colour as the groove, so only the stretch up to the
    // handle stands out.
    return SliderRules("#f1f2f2", "#828282");
}

QString DarkSliderStyleSheet()
{
    // Here the part after the handle is white and the stretch before it a darker grey than in
    // SliderStyleSheet.
    return SliderRules("#ffffff", "#484848");
}

QString BoldLabelStyleSheet()
{
    // The font shorthand gives weight and family; the size is a separate declaration so that it
    // can follow the settings.
    return QStringLiteral("QLabel{color: rgb(34, 34, 34); font: bold \"Open Sans\"; font-size: %1px;}\n")
        .arg(Settings::Sizes().NormalTextPx);
}

QString GreyLabelStyleSheet()
{
    return QStringLiteral("QLabel{color: rgb(102, 102, 102); font: \"Open Sans\"; font-size: %1px;}\n")
        .arg(Settings::Sizes().SmallTextPx);
}

QString MainFrameStyleSheet(const QColor& background, int radius)
{
    // The colour is written with its alpha first, so a translucent background survives: white at
    // alpha 128 becomes #80ffffff. The rule matches only a QFrame whose object name is mainFrame.
    return QStringLiteral("QFrame#mainFrame{background-color: %1; border-style: solid; border-width: 1px; "
                          "border-radius: %2px; border-color: black;}\n")
        .arg(background.name(QColor::HexArgb))
        .arg(radius);
}

QString SloganStyleSheet()
{
    // The white fill and border are tied to the object name, while the label and button rules
    // reach those kinds of widgets anywhere below the one that carries the sheet.
    return QStringLiteral("QWidget#VexaSlogan{background-color: white; border-style: solid; border-color: black; "
                          "border-width: 1px;}\n"
                          "QLabel{font-size: %1px; color: #828282;}\n"
                          "QPushButton{background-color: white;}\n")
        .arg(Settings::Sizes().NormalTextPx);
}

QString IndicatorStyleSheet(const QString& selector, int width, int height)
{
    const QString checked = IconUrl(":/Revidovuz/icons/grey/checkboxes/chb_checked.svg");
    const QString unchecked = IconUrl(":/Revidovuz/icons/grey/checkboxes/chb_unchecked.svg");
    // A width or height of 0 stands for the default of 19, each side on its own: 0 and 24 give 19
    // by 24. The hover and pressed states are listed so that the icon stays the same during them.
    // The selector is filled in first, so it must not hold a marker such as %2 itself.
    return QStringLiteral("%1{spacing: 5px;}\n"
                          "%1::indicator{width: %2; height: %3;}\n"
                          "%1::indicator:checked, %1::indicator:checked:hover, %1::indicator:checked:pressed"
                          "{image: %4;}\n"
                          "%1::indicator:unchecked, %1::indicator:unchecked:hover, %1::indicator:unchecked:pressed"
                          "{image: %5;}\n")
        .arg(selector)
        .arg(width == 0 ? 19 : width)
        .arg(height == 0 ? 19 : height)
        .arg(checked, unchecked);
}

QString BuildCheckBoxIndicatorStyle(int width, int height)
{
    return IndicatorStyleSheet(QStringLiteral("QCheckBox"), width, height);
}

// Item views draw the check marks of their cells through the same indicator sub-control as check
// boxes, so the shared template fits with just another selector.
QString TableIndicatorStyleSheet(int width, int height)
{
    return IndicatorStyleSheet(QStringLiteral("QTableView"), width, height);
}

// A second name for the white look; edits belong in WhiteComboBoxStyleSheet, which both share.
QString ComboBoxWhiteStyle()
{
    return WhiteComboBoxStyleSheet();
}
