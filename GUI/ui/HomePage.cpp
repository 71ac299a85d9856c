// The home page: the logo, the title between two blue rules and the three
// mode panels. Object names are an interface: the window wires the panels by them.
#include "GUI/ui/RevidovuzClass.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/FormStyleSheets.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Takes up spare height and prefers 40 pixels. The item has no parent: it belongs to a layout only
// once addItem has taken it.
QSpacerItem* NewVerticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem* NewHorizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Like SetPreferredSizePolicy, but with the policies chosen by the caller. The height-for-width
// flag has to be read from the widget before its policy is replaced.
void SetSizePolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Eight files in the order Normal, Disabled, Active, Selected, each for Off and On.
QIcon PanelIcon(const char* stem)
{
    // The stem white_bags gives white_bags.ico, white_bags_locked.ico and white_bags_selected.ico
    // under :/Revidovuz/icons/. A new panel therefore needs three pictures with these endings.
    const QString base = QString::fromUtf8(":/Revidovuz/icons/%1").arg(QString::fromUtf8(stem));
    const QString normal = base + QString::fromUtf8(".ico");
    const QString locked = base + QString::fromUtf8("_locked.ico");
    const QString selected = base + QString::fromUtf8("_selected.ico");
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    // Normal, On gets the normal picture explicitly here, whereas FormThreeStateIcon leaves that
    // case to Qt's fallback.
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::Off);
    icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Active, QIcon::Off);
    icon.addFile(selected, QSize(), QIcon::Active, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Selected, QIcon::Off);
    icon.addFile(selected, QSize(), QIcon::Selected, QIcon::On);
    return icon;
}

// A plain frame line is drawn in the widget's text colour, which is why the sheet sets color and
// not a background. Expanding width and fixed height let the two rules share the space that the
// title leaves free.
QFrame* NewTitleRule(QWidget* parent, const char* name)
{
    auto* rule = new QFrame(parent);
    rule->setObjectName(QString::fromUtf8(name));
    SetSizePolicy(rule, QSizePolicy::Expanding, QSizePolicy::Fixed);
    rule->setStyleSheet(QString::fromUtf8("color: rgb(22, 113, 184);"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(2);
    return rule;
}

// The members of one panel, filled in creation order.
struct Panel
{
    // References to the form's own pointers: assigning through them sets the RevidovuzClass
    // members. This works although BuildPanel takes the Panel as const, since const does not reach
    // what a reference refers to. The struct is filled by position, and the two push buttons have
    // the same type, as have the two spacers, so swapping them in a call still compiles.
    QFrame*& frame;
    QHBoxLayout*& layout;
    QToolButton*& iconButton;
    QVBoxLayout*& column;
    QSpacerItem*& topSpacer;
    QPushButton*& titleButton;
    QPushButton*& hintButton;
    QSpacerItem*& bottomSpacer;
};

// Builds one panel: the large icon button on the left and, on the right, a column with the title
// above the hint. The frame is a child of `navigation` and the buttons are children of the frame,
// which brings them under the style sheet set on `navigation`. The finished frame is appended to
// `panels`, so panels stand from top to bottom in call order. The texts stay blank until
// retranslateHomePage runs.
void BuildPanel(const Panel& panel, QWidget* navigation, QVBoxLayout* panels,
                const char* frameName, const char* layoutName, const char* buttonName,
                const char* iconStem, const char* columnName, const char* titleName,
                const char* titleSheet, const char* hintName)
{
    panel.frame = new QFrame(navigation);
    panel.frame->setObjectName(QString::fromUtf8(frameName));
    panel.layout = new QHBoxLayout(panel.frame);
    panel.layout->setSpacing(0);
    panel.layout->setObjectName(QString::fromUtf8(layoutName));
    panel.layout->setContentsMargins(0, 0, 0, 0);
    panel.iconButton = new QToolButton(panel.frame);
    panel.iconButton->setObjectName(QString::fromUtf8(buttonName));
    panel.iconButton->setIcon(PanelIcon(iconStem));
    panel.iconButton->setIconSize(QSize(128, 128));
    panel.iconButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    panel.iconButton->setAutoRaise(true);
    panel.layout->addWidget(panel.iconButton);

    // The column has no parent until addLayout joins it to the panel's row below. The buttons name
    // panel.frame as their parent directly, so they do not depend on that step.
    panel.column = new QVBoxLayout();
    panel.column->setSpacing(0);
    panel.column->setObjectName(QString::fromUtf8(columnName));
    // This spacer and bottomSpacer expand alike, so title and hint stay together at mid-height
    // beside the 128 pixel icon.
    panel.topSpacer = NewVerticalSpacer();
    panel.column->addItem(panel.topSpacer);
    panel.titleButton = new QPushButton(panel.frame);
    panel.titleButton->setObjectName(QString::fromUtf8(titleName));
    panel.titleButton->setStyleSheet(QString::fromUtf8(titleSheet));
    panel.column->addWidget(panel.titleButton);
    panel.hintButton = new QPushButton(panel.frame);
    panel.hintButton->setObjectName(QString::fromUtf8(hintName));
    // A push button centres its text by default; the sheet moves it to the left, in line with the
    // title. The 0.5em of top padding keeps a gap below the title.
    panel.hintButton->setStyleSheet(
        QString::fromUtf8("QWidget{text-align: left; padding: 0.5em 0em 0em 0em;}"));
    panel.column->addWidget(panel.hintButton);
    panel.bottomSpacer = NewVerticalSpacer();
    panel.column->addItem(panel.bottomSpacer);
    panel.layout->addLayout(panel.column);

    panels->addWidget(panel.frame);
}

} // namespace

// Needs stackedWidget to exist. The page holds MainWidget, whose column verticalLayout_54 is
// filled from top to bottom: spacer, logo label, frame with a second label, title row, panels,
// spacer. The order of the calls that add to this column is therefore the order on screen.
void RevidovuzClass::setupHomePage()
{
    // Made without a parent: stackedWidget takes ownership when the page is added at the end of
    // this method.
    pagePreview = new QWidget();
    pagePreview->setObjectName(QString::fromUtf8("pagePreview"));
    SetSizePolicy(pagePreview, QSizePolicy::Expanding, QSizePolicy::Expanding);
    pagePreview->setMinimumSize(QSize(0, 0));
    pagePreview->setMaximumSize(QSize(16777215, 16777215));
    // A sheet without a selector applies to the page and also to the widgets below it, unless a
    // sheet of their own sets the same property.
    pagePreview->setStyleSheet(QString::fromUtf8("background-color: white;"));
    horizontalLayout_19 = new QHBoxLayout(pagePreview);
    horizontalLayout_19->setSpacing(0);
    horizontalLayout_19->setObjectName(QString::fromUtf8("horizontalLayout_19"));
    horizontalLayout_19->setContentsMargins(0, 0, 0, 0);
    MainWidget = new QWidget(pagePreview);
    MainWidget->setObjectName(QString::fromUtf8("MainWidget"));
    // The space before the # makes this a descendant selector: it matches a widget named
    // MainWidget that lies inside another QWidget, here pagePreview. Renaming the object would
    // switch the rule off.
    MainWidget->setStyleSheet(
        QString::fromUtf8("QWidget #MainWidget{\nbackground-color: white;\n}"));
    verticalLayout_54 = new QVBoxLayout(MainWidget);
    verticalLayout_54->setSpacing(10);
    verticalLayout_54->setObjectName(QString::fromUtf8("verticalLayout_54"));
    verticalLayout_54->setContentsMargins(0, 0, 0, 0);
    homeTopSpacer = NewVerticalSpacer();
    verticalLayout_54->addItem(homeTopSpacer);
    mainIcon_2 = new QLabel(MainWidget);
    mainIcon_2->setObjectName(QString::fromUtf8("mainIcon_2"));
    verticalLayout_54->addWidget(mainIcon_2);

    frame_7 = new QFrame(MainWidget);
    frame_7->setObjectName(QString::fromUtf8("frame_7"));
    frame_7->setFrameShape(QFrame::StyledPanel);
    frame_7->setFrameShadow(QFrame::Raised);
    verticalLayout_44 = new QVBoxLayout(frame_7);
    verticalLayout_44->setSpacing(0);
    verticalLayout_44->setObjectName(QString::fromUtf8("verticalLayout_44"));
    verticalLayout_44->setContentsMargins(0, 50, 0, 30);
    mainIcon = new QLabel(frame_7);
    mainIcon->setObjectName(QString::fromUtf8("mainIcon"));
    verticalLayout_44->addWidget(mainIcon);
    verticalLayout_54->addWidget(frame_7);

    widgetTitle = new QWidget(MainWidget);
    widgetTitle->setObjectName(QString::fromUtf8("widgetTitle"));
    SetSizePolicy(widgetTitle, QSizePolicy::Preferred, QSizePolicy::Minimum);
    horizontalLayout_25 = new QHBoxLayout(widgetTitle);
    horizontalLayout_25->setSpacing(20);
    horizontalLayout_25->setObjectName(QString::fromUtf8("horizontalLayout_25"));
    // The side margins hold the blue rules 100 pixels away from the page edges, as the layouts
    // around this row have no margins.
    horizontalLayout_25->setContentsMargins(100, 10, 100, 10);
    frame_5 = NewTitleRule(widgetTitle, "frame_5");
    horizontalLayout_25->addWidget(frame_5);
    title = new QLabel(widgetTitle);
    title->setObjectName(QString::fromUtf8("title"));
    // Only the weight is set, so family and size still come from the surrounding widgets or the
    // application. setWeight runs after setBold, so 75 is the value the font keeps.
    QFont titleFont;
    titleFont.setBold(true);
    titleFont.setWeight(75);
    title->setFont(titleFont);
    title->setStyleSheet(QString::fromUtf8("QWidget{padding: 0em 0em 0.2em 0em;}"));
    // With an alignment the title keeps its own size, and the two Expanding rules take the rest of
    // the row.
    horizontalLayout_25->addWidget(title, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    frame_6 = NewTitleRule(widgetTitle, "frame_6");
    horizontalLayout_25->addWidget(frame_6);
    verticalLayout_54->addWidget(widgetTitle);

    navigation = new QFrame(MainWidget);
    navigation->setObjectName(QString::fromUtf8("navigation"));
    SetSizePolicy(navigation, QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Set on the container so that it reaches the three panels built below as its children.
    navigation->setStyleSheet(QString::fromUtf8(HomePanelStyleSheet));
    horizontalLayout_24 = new QHBoxLayout(navigation);
    horizontalLayout_24->setSpacing(10);
    horizontalLayout_24->setObjectName(QString::fromUtf8("horizontalLayout_24"));
    horizontalLayout_24->setContentsMargins(0, 0, 0, 0);
    // Together with navigationRightSpacer this centres the panel column: the two take equal parts
    // of the spare width.
    navigationLeftSpacer = NewHorizontalSpacer();
    horizontalLayout_24->addItem(navigationLeftSpacer);
    verticalLayout_53 = new QVBoxLayout();
    verticalLayout_53->setSpacing(0);
    verticalLayout_53->setObjectName(QString::fromUtf8("verticalLayout_53"));

    // The two sheets differ by a single space, so the three titles are styled alike.
    static const char boldTitle[] = "QWidget{text-align: left; font-weight: bold;text-align: left; "
                                    "padding: 0em 0em 0em 0em;}";
    static const char boldTitleSpaced[] = "QWidget{text-align: left; font-weight: bold; text-align: "
                                          "left; padding: 0em 0em 0em 0em;}";
    // The order of the three calls is the order of the panels on the page and also their default
    // Tab order. In each call the eight references must follow the field order of Panel.
    BuildPanel({frame3dview, layout3dview, btn3dView, verticalLayout_7, view3dTopSpacer,
                pushBtn3dView, pushBtn3dViewHint, view3dBottomSpacer},
               navigation, verticalLayout_53, "frame3dview", "layout3dview", "btn3dView",
               "white_bags", "verticalLayout_7", "pushBtn3dView", boldTitle, "pushBtn3dViewHint");
    BuildPanel({frame3dmodel, layout3dmodel, btn3dModel, verticalLayout_49, model3dTopSpacer,
                pushBtn3dModel, pushBtn3dModelHint, model3dBottomSpacer},
               navigation, verticalLayout_53, "frame3dmodel", "layout3dmodel", "btn3dModel",
               "white_object", "verticalLayout_49", "pushBtn3dModel", boldTitleSpaced,
               "pushBtn3dModelHint");
    BuildPanel({frame3dlook, layout3dlook, btn3dLook, verticalLayout_50, look3dTopSpacer,
                pushBtn3dLook, pushBtn3dLookHint, look3dBottomSpacer},
               navigation, verticalLayout_53, "frame3dlook", "layout3dlook", "btn3dLook",
               "white_body", "verticalLayout_50", "pushBtn3dLook", boldTitleSpaced,
               "pushBtn3dLookHint");

    horizontalLayout_24->addLayout(verticalLayout_53);
    navigationRightSpacer = NewHorizontalSpacer();
    horizontalLayout_24->addItem(navigationRightSpacer);
    verticalLayout_54->addWidget(navigation);
    homeBottomSpacer = NewVerticalSpacer();
    verticalLayout_54->addItem(homeBottomSpacer);

    horizontalLayout_19->addWidget(MainWidget);
    // addWidget appends, so the page's index in the stack depends on when this method runs
    // relative to the set-up of other pages.
    stackedWidget->addWidget(pagePreview);
}

// Uses the pointers set by setupHomePage, which therefore has to run first; after that it can run
// again on a language change. Labels and icon buttons that show no text get an empty string
// without a lookup.
void RevidovuzClass::retranslateHomePage()
{
    mainIcon_2->setText(QString());
    mainIcon->setText(QString());
    title->setText(QCoreApplication::translate("RevidovuzClass", "Please select 3D digitizing mode",
                                               nullptr));
    btn3dView->setText(QString());
    pushBtn3dView->setText(QCoreApplication::translate("RevidovuzClass", "3D View", nullptr));
    // QPushButton does not wrap its text, so the line breaks are written into the string and give
    // three lines here. The breaks and the spaces before them are part of the lookup key, so a
    // translation entry has to match them exactly and needs breaks of its own.
    pushBtn3dViewHint->setText(QCoreApplication::translate(
        "RevidovuzClass",
        "To create a 3D view you need to record a video with 360 degree rotation using your \n"
        "photo camera. Just connect Canon DSLR to your laptop and software will control the "
        "whole \nprocess. You can also import a sequence of photos or video.",
        nullptr));
    btn3dModel->setText(QString());
    pushBtn3dModel->setText(QCoreApplication::translate("RevidovuzClass", "3D Model", nullptr));
    pushBtn3dModelHint->setText(QCoreApplication::translate(
        "RevidovuzClass",
        "In order to scan an object in 3D you only need an Intel\u00ae RealSense\u2122 3D camera "
        "or a laptop \nwith a built-in 3D camera. It shoots an object that is being rotated on a "
        "turntable from \nall the sides.",
        nullptr));
    btn3dLook->setText(QString());
    pushBtn3dLook->setText(QCoreApplication::translate("RevidovuzClass", "3Z Orov", nullptr));
    pushBtn3dLookHint->setText(QCoreApplication::translate(
        "RevidovuzClass",
        "Affordable and easy-to-use 3D scanning solution for e-commerce, VR/AR apps, 3D content \n"
        "production and 3D printing. Get impressive 3Z orov of your clothing using DIY Vexa 3D "
        "Booth \nsetup and software.",
        nullptr));
}
