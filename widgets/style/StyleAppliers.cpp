/*
 * Puts style texts, from the style sheet builders or written here, onto live widgets. Most
 * functions go through AppendStyleSheet or PrependStyleSheet, which read the widget's sheet, join
 * the text to it and set the result. Between selectors of equal weight Qt lets the later rule win,
 * so appended text overrides what is there and prepended text yields to it. Repeated text is not
 * filtered out: applying a look twice stores it twice. Font weights and cursors are set on the
 * widget itself, outside the sheet.
 */
#include "widgets/style/StyleAppliers.h"

#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/style/StyleText.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QComboBox>
#include <QFont>
#include <QListView>
#include <QWidget>

namespace {

const QColor kTitleText(25, 25, 25);
const QColor kGreyText(120, 120, 120);
// The same colour is written out as rgb(241, 242, 242) in the table rules below and in the light
// panel and light grey button texts, so a change here does not reach those.
const QColor kLightPanel(241, 242, 242);

// The QWidget selector matches the widget and its descendants, so a size set on a panel reaches
// its children too. For 14 the rule is QWidget{font-size: 14px;}.
QString FontSizeRule(int pixels)
{
    return QStringLiteral("QWidget{font-size: %1px;}").arg(pixels);
}

QString IconUrl(const char* path)
{
    // Has to run before the url is used: a path starting with ":/" resolves only once its resource
    // is registered.
    InitWidgetIconResources();
    return QStringLiteral("url(%1)").arg(QLatin1String(path));
}

void SetFontWeight(QWidget* widget, int weight)
{
    if (!widget)
        return;
    QFont font = widget->font();
    // Only the weight changes; family and size stay those of the widget's present font.
    font.setWeight(weight);
    widget->setFont(font);
}

} // namespace

void AppendStyleSheet(QWidget* widget, const QString& text)
{
    // No separator goes in between. The rules appended here end with their closing brace, so the
    // next text can follow directly.
    if (widget)
        widget->setStyleSheet(widget->styleSheet() + text);
}

void PrependStyleSheet(QWidget* widget, const QString& text)
{
    if (widget)
        widget->setStyleSheet(text + widget->styleSheet());
}

void ApplySmallTextSize(QWidget* widget)
{
    AppendStyleSheet(widget, FontSizeRule(Settings::Sizes().SmallTextPx));
}

void ApplyLargeFontSize(QWidget* widget)
{
    AppendStyleSheet(widget, FontSizeRule(Settings::Sizes().LargeTextPx));
}

// Size and colour become two appended rules while the weight goes to the widget's font.
// ClearStyleSheet therefore undoes the first two but leaves the text bold.
void ApplyLargeFont(QWidget* widget)
{
    if (!widget)
        return;
    ApplyLargeFontSize(widget);
    SetBoldFont(widget);
    ApplyTextColor(widget, kTitleText);
}

void ApplySmallFontSize(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    ApplySmallTextSize(widget);
    ApplyTextColor(widget, color);
}

// A second call wins because its rule stands further back; the earlier colour rule stays in the
// sheet without effect.
void ApplyTextColor(QWidget* widget, const QColor& color)
{
    AppendStyleSheet(widget, QStringLiteral("QWidget{color: %1;}").arg(StyleColorName(color)));
}

void ApplyTextColorBold(QWidget* widget, const QColor& color, bool bold)
{
    if (!widget)
        return;
    // With bold off the weight is left as it is, not set back to normal, so a widget that was bold
    // stays bold.
    if (bold)
        SetBoldFont(widget);
    ApplyTextColor(widget, color);
}

void ApplyGreyTextColor(QWidget* widget)
{
    ApplyTextColor(widget, kGreyText);
}

void ApplyIconSize(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral(" QWidget { icon-size: %1px; }").arg(Settings::Sizes().IconSize));
}

// Holds the same three rules as ApplyComboBoxOutlineStyle with other white space. The icon size
// applies to push buttons here, whereas ApplyIconSize addresses any QWidget.
void ApplyIconSizeStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("\n\t\tQComboBox QAbstractItemView\n\t\t{\n\t\t\toutline: 0px;\n\t\t}"
                                            "\n\t\tQComboBox:disabled\n\t\t{\n\t\t\tborder-color: transparent;\n\t\t}"
                                            "\n\t\tQPushButton\n\t\t{\n\t\t\ticon-size: %1px;\n\t\t}\n\t\t\t")
                                 .arg(Settings::Sizes().IconSize));
}

void ApplyButtonStyle(QWidget* widget, ButtonStyle style)
{
    // An empty text is the builder's answer to an unknown style, for example 7 cast to the
    // enumeration.
    const QString text = ButtonStyleSheet(style);
    if (!widget || text.isEmpty())
        return;
    AppendStyleSheet(widget, text);
    // The cursor is no part of the sheet, so it stays after ClearStyleSheet or a change to another
    // button look.
    if (style == ButtonStyleLink || style == ButtonStyleUnderlinedLink)
        widget->setCursor(Qt::PointingHandCursor);
}

void ApplyLineEditPadding(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QLineEdit {padding: %1px;}").arg(Settings::Sizes().LineEditPadding));
}

// Matches descendants as well, so borders inside a container go too unless a more specific rule
// sets them.
void ApplyBorderlessStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QWidget{border:none;}"));
}

void ApplyProgressBarStyle(QWidget* widget)
{
    AppendStyleSheet(widget, ProgressBarStyleSheet());
}

void ApplyRadioButtonStyle(QWidget* widget)
{
    if (!widget)
        return;
    // The indicator is a fixed 18 pixels square and does not follow the Sizes settings.
    AppendStyleSheet(widget,
                     QStringLiteral("QRadioButton::indicator{width: 18px; height: 18px;}\n"
                                    "QRadioButton::indicator::checked{image: %1;}\n"
                                    "QRadioButton::indicator::unchecked{image: %2;}\n")
                         .arg(IconUrl(":/Revidovuz/icons/grey/radiobuttons/radio_btn_checked.svg"),
                              IconUrl(":/Revidovuz/icons/grey/radiobuttons/radio_btn_unchecked.svg")));
}

// The three appended rules set different properties, border, padding and background, so none of
// them overrides another.
void ApplyWhiteLineEditStyle(QWidget* widget)
{
    if (!widget)
        return;
    ApplyBorderlessStyle(widget);
    ApplyLineEditPadding(widget);
    AppendStyleSheet(widget, QStringLiteral("QLineEdit{background-color: white;}"));
}

// Being prepended, this look loses to slider rules already present. If ApplyDarkSliderStyle is
// called afterwards, its text lands in front of this one and the lighter colours stay in force;
// clear the sheet first to switch looks.
void ApplySliderStyle(QWidget* widget)
{
    PrependStyleSheet(widget, SliderStyleSheet());
}

void ApplyDarkSliderStyle(QWidget* widget)
{
    PrependStyleSheet(widget, DarkSliderStyleSheet());
}

// The selector is QDoubleSpinBox, so a plain QSpinBox inside the widget is not affected.
void ApplyDoubleSpinBoxStyle(QWidget* widget)
{
    PrependStyleSheet(widget, DoubleSpinBoxStyleSheet());
}

// Set the object name before calling any of the panel looks, since the rule is built from the name
// at that moment and a later rename would stop it matching. An id selector outranks plain type
// rules such as QWidget{border:none;} wherever they stand, so the position in front matters just
// against rules that are equally specific.
void ApplyLightPanelStyle(QWidget* widget)
{
    PrependStyleSheet(widget, LightPanelStyleSheet(widget));
}

void ApplyWhitePanelStyle(QWidget* widget)
{
    PrependStyleSheet(widget, WhitePanelStyleSheet(widget));
}

void ApplyBorderedPanelStyle(QWidget* widget)
{
    PrependStyleSheet(widget, BorderedPanelStyleSheet(widget));
}

void ApplyHoverPanelStyle(QWidget* widget)
{
    if (!widget)
        return;
    // Appended, unlike the three panel looks above, so these rules replace the border width and
    // background of an earlier one with the same id. Together with ApplyBorderedPanelStyle, in
    // either call order, the panel has no border at rest and a solid black 2 pixel one under the
    // mouse.
    const QString selector = QStringLiteral("QWidget#") + widget->objectName();
    AppendStyleSheet(widget, selector + QStringLiteral("{border-width: 0px; background-color: white;}\n") + selector +
                                 QStringLiteral(":hover{border-width: 2px; border-color: black;}\n"));
}

void ApplyBackgroundColor(QWidget* widget, const QColor& color)
{
    PrependStyleSheet(widget, BackgroundColorDeclaration(color));
}

// Labels and scroll areas derive from QFrame, so those inside the widget receive the white fill
// and the gray line as well.
void ApplyWhiteFrameStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QFrame{background-color: white; border: 1px solid gray;}"));
}

void ApplyWhiteLabelStyle(QWidget* widget)
{
    if (!widget)
        return;
    // The grey text is set for any QWidget below the widget, the white background in the next step
    // for labels alone.
    ApplyTextColor(widget, kGreyText);
    AppendStyleSheet(widget, QStringLiteral("QLabel{background-color: white; border-style: none;}"));
}

void ApplyComboBoxOutlineStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QComboBox QAbstractItemView{outline: 0px;}\n"
                                            "QComboBox:disabled{border-color: transparent;}\n"
                                            "QPushButton{icon-size: %1px;}\n")
                                 .arg(Settings::Sizes().IconSize));
}

void ApplyComboBoxArrowStyle(QWidget* widget, bool padding)
{
    if (!widget)
        return;
    QString text = QStringLiteral("QComboBox::down-arrow{image: %1; width: 18;}\n"
                                  "QComboBox::drop-down{width: 30px; border: 0px;}\n"
                                  "QComboBox QAbstractItemView{outline: 0px;}\n")
                       .arg(IconUrl(":/Revidovuz/icons/grey/arrows/arrow_down_thin.svg"));
    // These repeat selectors used before or elsewhere; Qt merges rules for the same part, so the
    // drop-down keeps its 30 pixel width and gains the right padding.
    if (padding)
        text += QStringLiteral("QComboBox::drop-down{padding-right: 5px;}\n"
                               "QComboBox{padding: %1px;}\n")
                    .arg(Settings::Sizes().ComboBoxPadding);
    AppendStyleSheet(widget, text);
}

void ApplyWhiteComboBoxStyle(QWidget* widget)
{
    AppendStyleSheet(widget, WhiteComboBoxStyleSheet());
}

void ApplyComboBoxBackground(QWidget* widget, const QColor& background)
{
    AppendStyleSheet(widget, ColoredComboBoxStyleSheet(background));
}

void ApplyLightComboBoxStyle(QWidget* widget)
{
    if (!widget)
        return;
    // The order matters. The second text sets the box's border, background, text and selection
    // colours again and wins by standing later: the 4 pixel border becomes 0 and the background
    // rgb(240, 240, 240). What remains in effect from the first text is its rule for the popup
    // list.
    ApplyComboBoxBackground(widget, kLightPanel);
    AppendStyleSheet(widget, LightComboBoxStyleSheet());
}

// The builder takes the colour first and the width second, the other way round from this function.
void ApplyComboBoxListStyle(QWidget* widget, int minWidth, const QColor& selected)
{
    AppendStyleSheet(widget, ComboBoxListStyleSheet(selected, minWidth));
}

// A combo box gets a fresh popup view on every call, so settings made on the earlier view do not
// carry over. Configure the view after this call.
void ApplyComboBoxStyle(QWidget* widget, bool padding)
{
    if (!widget)
        return;
    ApplyComboBoxArrowStyle(widget, padding);
    ApplyWhiteComboBoxStyle(widget);
    // Selected rows are white and hovered rows light grey.
    ApplyListViewStyle(widget, Qt::white, kLightPanel);
    // The default popup paints its rows as menu items, which ignores the
    // item rules above; a plain list view draws them with the styled
    // delegate.
    if (auto* box = qobject_cast<QComboBox*>(widget))
        box->setView(new QListView(box));
}

// The selected and hover rules weigh the same, so for a selected row under the mouse the later
// hover rule gives the background.
void ApplyListViewStyle(QWidget* widget, const QColor& selected, const QColor& hover)
{
    AppendStyleSheet(widget, QStringLiteral("QListView::item{height: 36px; border: 0px; padding-left: 10px;}\n"
                                            "QListView::item:selected{background-color: %1; selection-color: black;}\n"
                                            "QListView::item:hover{background-color: %2; border-color: %2;}\n")
                                 .arg(StyleRgb(selected), StyleRgb(hover)));
}

void ApplyHeaderSectionColor(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QHeaderView::section{ background-color:rgb(%1,%2,%3);}")
                                 .arg(206)
                                 .arg(206)
                                 .arg(206));
}

// Sets the section background as well, so whichever of this and ApplyHeaderSectionColor is called
// last decides that colour.
void ApplyHeaderSectionStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QHeaderView::section{border: 0px solid black; "
                                            "border-bottom: 1px solid rgb(206, 206, 206); background-color: white; "
                                            "font: bold; padding-left: 20px; padding-right: 20px;}\n"));
}

void ApplyHeaderSortArrows(QWidget* widget)
{
    if (!widget)
        return;
    // Serves as a template: arg returns a filled copy and leaves the rule unchanged, so one text
    // yields both the down-arrow and the up-arrow rule.
    const QString rule = QStringLiteral("QHeaderView::%1{image: %2; subcontrol-origin: padding; "
                                        "subcontrol-position: left; left: 10px;}\n");
    AppendStyleSheet(widget,
                     rule.arg(QStringLiteral("down-arrow"),
                              IconUrl(":/Revidovuz/icons/grey/arrows/arrow_straight_down.svg")) +
                         rule.arg(QStringLiteral("up-arrow"),
                                  IconUrl(":/Revidovuz/icons/grey/arrows/arrow_straight_up.svg")));
}

// The selection colours are set on QAbstractItemView, so they also reach lists and trees inside
// the widget. A QTableWidget matches the QTableView rules because it derives from that class.
void ApplyTableViewStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QTableView{background-color: rgb(241, 242, 242); outline: 0;}\n"
                                            "QTableView::item{padding-left: 17px;}\n"
                                            "QAbstractItemView{selection-background-color: rgb(34,34,34); "
                                            "selection-color: white;}\n"));
}

void ApplyTableWidgetItemStyle(QWidget* widget)
{
    AppendStyleSheet(widget, QStringLiteral("QTableWidget::item{border: none; padding-left: 17px;}\n"
                                            "QTableWidget::item::selected{background-color: rgb(241, 242, 242);}\n"));
}

// Of the size, just the width is used: 200 gives min-width: 200px. The row height follows from the
// content and the 8 pixel paddings above and below it.
void ApplyMenuStyle(QWidget* widget, const QSize& size, const QColor& background, const QColor& selected)
{
    if (!widget)
        return;
    widget->setStyleSheet(QString());
    widget->setStyleSheet(QStringLiteral("QMenu{background-color: %1;}\n"
                                         "QMenu::item{background-color: transparent; min-width: %2px; "
                                         "padding-left: 15px; padding-top: 8px; padding-bottom: 8px;}\n"
                                         "QMenu::item:selected{background-color: %3;}\n"
                                         "QMenu::icon{padding-left: 15px;}\n")
                              .arg(StyleColorName(background))
                              .arg(size.width())
                              .arg(StyleColorName(selected)));
}

// Drops the widget's whole own sheet, including rules that did not come from the appliers. Sheets
// set on its parents or on the application still apply.
void ClearStyleSheet(QWidget* widget)
{
    if (widget)
        widget->setStyleSheet(QString());
}

void SetBoldFont(QWidget* widget)
{
    SetFontWeight(widget, QFont::Bold);
}

void SetDemiBoldFont(QWidget* widget)
{
    SetFontWeight(widget, QFont::DemiBold);
}

// Takes back SetBoldFont and SetDemiBoldFont, but has no power over a weight given by a style
// sheet, which Qt prefers over the widget's font.
void SetNormalFont(QWidget* widget)
{
    SetFontWeight(widget, QFont::Normal);
}
