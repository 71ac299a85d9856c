// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: order printing, account, profiles, the back bars, video shift and exit.
#include "GUI/ui/RevidovuzClass.h"

#include "GUI/ui/FormHelpers.h"
#include "GUI/ui/FormStyleSheets.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Builds the bars for order printing, settings, profiles, the separate back buttons, video shift
// and exit, and adds them to verticalLayout_19 in that order. The first two wrap their main
// buttons in an inner widget, while the back, video shift and exit bars put theirs straight into
// the bar's layout. leftToolBar and verticalLayout_19 must already exist. The buttons have icons
// but no text until the retranslate method runs, and that method dereferences the pointers
// assigned here, so setup comes first.
void RevidovuzClass::setupBarsOrderToExit()
{
    barOrderPrinting = new QWidget(leftToolBar);
    barOrderPrinting->setObjectName(QString::fromUtf8("barOrderPrinting"));
    verticalLayout_24 = new QVBoxLayout(barOrderPrinting);
    verticalLayout_24->setSpacing(10);
    verticalLayout_24->setObjectName(QString::fromUtf8("verticalLayout_24"));
    verticalLayout_24->setContentsMargins(0, 0, 0, 0);

    // This inner widget holds just the two colour choices. btnBackFromOrder is a child of the
    // outer bar, so it stays reachable when the switcher is hidden or disabled.
    switcher = new QWidget(barOrderPrinting);
    switcher->setObjectName(QString::fromUtf8("switcher"));
    verticalLayout_32 = new QVBoxLayout(switcher);
    verticalLayout_32->setSpacing(10);
    verticalLayout_32->setObjectName(QString::fromUtf8("verticalLayout_32"));
    verticalLayout_32->setContentsMargins(0, 0, 0, 0);
    btnOneColor = new QToolButton(switcher);
    btnOneColor->setObjectName(QString::fromUtf8("btnOneColor"));
    btnOneColor->setIcon(FormThreeStateIcon(":/Revidovuz/icons/surface.ico", ":/Revidovuz/icons/surface_locked.ico", ":/Revidovuz/icons/surface_selected.ico", IconStates::OffAndOn));
    btnOneColor->setCheckable(true);
    // Auto-exclusive works among checkable buttons with the same parent, so btnOneColor and
    // btnMultiColor exclude each other because both are children of switcher. If btnOneColor is
    // checked and the user clicks btnMultiColor, the first is unchecked; clicking the checked one
    // again leaves it checked. Giving the buttons different parents would break the pairing.
    // Neither is checked here, so the initial choice has to be set after setup.
    btnOneColor->setAutoExclusive(true);
    btnOneColor->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnOneColor->setAutoRaise(true);
    verticalLayout_32->addWidget(btnOneColor, 0, Qt::AlignHCenter);
    btnMultiColor = new QToolButton(switcher);
    btnMultiColor->setObjectName(QString::fromUtf8("btnMultiColor"));
    btnMultiColor->setIcon(FormThreeStateIcon(":/Revidovuz/icons/texture.ico", ":/Revidovuz/icons/texture_locked.ico", ":/Revidovuz/icons/texture_selected.ico", IconStates::OffAndOn));
    btnMultiColor->setCheckable(true);
    btnMultiColor->setAutoExclusive(true);
    btnMultiColor->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnMultiColor->setAutoRaise(true);
    verticalLayout_32->addWidget(btnMultiColor, 0, Qt::AlignHCenter);

    verticalLayout_24->addWidget(switcher);
    btnBackFromOrder = new QToolButton(barOrderPrinting);
    btnBackFromOrder->setObjectName(QString::fromUtf8("btnBackFromOrder"));
    btnBackFromOrder->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackFromOrder->setCheckable(false);
    btnBackFromOrder->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackFromOrder->setAutoRaise(true);
    verticalLayout_24->addWidget(btnBackFromOrder, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barOrderPrinting);
    barSettings = new QWidget(leftToolBar);
    barSettings->setObjectName(QString::fromUtf8("barSettings"));
    verticalLayout_15 = new QVBoxLayout(barSettings);
    verticalLayout_15->setSpacing(10);
    verticalLayout_15->setObjectName(QString::fromUtf8("verticalLayout_15"));
    verticalLayout_15->setContentsMargins(0, 0, 0, 0);

    subbarSettings = new QWidget(barSettings);
    // The name has a lower-case b, unlike the subBar names of other bars. Object name lookups and
    // style sheet ID selectors are case-sensitive, so code and styles must spell it exactly this
    // way.
    subbarSettings->setObjectName(QString::fromUtf8("subbarSettings"));
    // An explicit direction stops this widget from inheriting a right-to-left layout from its
    // parent or the application. Its child buttons inherit left-to-right from it unless they set
    // their own.
    subbarSettings->setLayoutDirection(Qt::LeftToRight);
    verticalLayout_8 = new QVBoxLayout(subbarSettings);
    verticalLayout_8->setSpacing(10);
    verticalLayout_8->setObjectName(QString::fromUtf8("verticalLayout_8"));
    verticalLayout_8->setContentsMargins(5, 0, 5, 0);
    btnAccount = new QToolButton(subbarSettings);
    btnAccount->setObjectName(QString::fromUtf8("btnAccount"));
    btnAccount->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/user.svg"));
    btnAccount->setCheckable(true);
    // Turning exclusivity off lets the checkable buttons of this sub bar toggle independently.
    // With btnSettings checked, clicking btnAccount or btnHelp leaves it checked, so any rule that
    // just one may be active has to be enforced by the code that handles them.
    btnAccount->setAutoExclusive(false);
    btnAccount->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnAccount->setAutoRaise(true);
    verticalLayout_8->addWidget(btnAccount, 0, Qt::AlignHCenter);
    // Unlike its neighbours, this button has no setCheckable call, so it keeps Qt's default of not
    // checkable. It acts as a one-shot command and does not stay pressed after a click.
    btnLogOut = new QToolButton(subbarSettings);
    btnLogOut->setObjectName(QString::fromUtf8("btnLogOut"));
    btnLogOut->setIcon(FormThreeStateIcon(":/Revidovuz/icons/logout_new.ico", ":/Revidovuz/icons/logout_new_locked.ico", ":/Revidovuz/icons/logout_new_selected.ico", IconStates::OffAndOn));
    btnLogOut->setAutoExclusive(false);
    btnLogOut->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnLogOut->setAutoRaise(true);
    verticalLayout_8->addWidget(btnLogOut, 0, Qt::AlignHCenter);
    btnSettings = new QToolButton(subbarSettings);
    btnSettings->setObjectName(QString::fromUtf8("btnSettings"));
    btnSettings->setStyleSheet(QString());
    btnSettings->setIcon(FormIcon(":/Revidovuz/icons/grey/3dview/settings.svg"));
    btnSettings->setCheckable(true);
    btnSettings->setAutoExclusive(false);
    btnSettings->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSettings->setAutoRaise(true);
    verticalLayout_8->addWidget(btnSettings, 0, Qt::AlignHCenter);
    btnHelp = new QToolButton(subbarSettings);
    btnHelp->setObjectName(QString::fromUtf8("btnHelp"));
    btnHelp->setIcon(FormThreeStateIcon(":/Revidovuz/icons/help_new.ico", ":/Revidovuz/icons/help_new_locked.ico", ":/Revidovuz/icons/help_new_selected.ico", IconStates::OffAndOn));
    btnHelp->setCheckable(true);
    btnHelp->setAutoExclusive(false);
    btnHelp->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnHelp->setAutoRaise(true);
    verticalLayout_8->addWidget(btnHelp, 0, Qt::AlignHCenter);

    verticalLayout_15->addWidget(subbarSettings);

    verticalLayout_19->addWidget(barSettings);
    barProfiles = new QWidget(leftToolBar);
    barProfiles->setObjectName(QString::fromUtf8("barProfiles"));
    barProfiles->setStyleSheet(QString());
    verticalLayout_55 = new QVBoxLayout(barProfiles);
    verticalLayout_55->setSpacing(0);
    verticalLayout_55->setObjectName(QString::fromUtf8("verticalLayout_55"));
    // The layout spacing is 0, so the two separators lie directly against frProfiles and the bar's
    // air comes from these margins alone: 23 pixels above separator_29 and 15 below separator_30,
    // or 23 + 15 = 38 pixels on top of the height of the contents.
    verticalLayout_55->setContentsMargins(0, 23, 0, 15);
    separator_29 = new QFrame(barProfiles);
    separator_29->setObjectName(QString::fromUtf8("separator_29"));
    // Both lines of this bar use the NoTab variant of the separator style, unlike the lines in the
    // video bars. Change it on separator_29 and separator_30 together, or the upper and lower
    // edges of the profile area will no longer match.
    separator_29->setStyleSheet(QString::fromUtf8(SeparatorStyleSheetNoTab));
    separator_29->setFrameShape(QFrame::HLine);
    separator_29->setFrameShadow(QFrame::Plain);
    separator_29->setLineWidth(0);
    verticalLayout_55->addWidget(separator_29);

    // The frame gets a layout but no child widgets during setup, so it starts out empty between
    // the two separators. With spacing and margins of 0, widgets added to horizontalLayout_26 sit
    // side by side, edge to edge, and bring any gaps themselves.
    frProfiles = new QFrame(barProfiles);
    frProfiles->setObjectName(QString::fromUtf8("frProfiles"));
    frProfiles->setFrameShadow(QFrame::Raised);
    horizontalLayout_26 = new QHBoxLayout(frProfiles);
    horizontalLayout_26->setSpacing(0);
    horizontalLayout_26->setObjectName(QString::fromUtf8("horizontalLayout_26"));
    horizontalLayout_26->setContentsMargins(0, 0, 0, 0);

    verticalLayout_55->addWidget(frProfiles);
    separator_30 = new QFrame(barProfiles);
    separator_30->setObjectName(QString::fromUtf8("separator_30"));
    separator_30->setStyleSheet(QString::fromUtf8(SeparatorStyleSheetNoTab));
    separator_30->setFrameShape(QFrame::HLine);
    separator_30->setFrameShadow(QFrame::Plain);
    separator_30->setLineWidth(0);
    verticalLayout_55->addWidget(separator_30);

    verticalLayout_19->addWidget(barProfiles);
    // First of several bars that hold a single back button. They share one icon and one caption,
    // so on screen they look alike, and just the pointers and object names distinguish them.
    // Because each is a separate widget, one can be shown while the others are hidden. When adding
    // another, give both the bar and the button names of their own.
    barBackBatch = new QWidget(leftToolBar);
    barBackBatch->setObjectName(QString::fromUtf8("barBackBatch"));
    verticalLayout_63 = new QVBoxLayout(barBackBatch);
    verticalLayout_63->setSpacing(10);
    verticalLayout_63->setObjectName(QString::fromUtf8("verticalLayout_63"));
    verticalLayout_63->setContentsMargins(0, 0, 0, 0);
    btnBackBatch = new QToolButton(barBackBatch);
    btnBackBatch->setObjectName(QString::fromUtf8("btnBackBatch"));
    btnBackBatch->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackBatch->setAutoExclusive(false);
    btnBackBatch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackBatch->setAutoRaise(true);
    verticalLayout_63->addWidget(btnBackBatch, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barBackBatch);
    barBackCrop = new QWidget(leftToolBar);
    barBackCrop->setObjectName(QString::fromUtf8("barBackCrop"));
    verticalLayout_60 = new QVBoxLayout(barBackCrop);
    verticalLayout_60->setSpacing(10);
    verticalLayout_60->setObjectName(QString::fromUtf8("verticalLayout_60"));
    verticalLayout_60->setContentsMargins(0, 0, 0, 0);
    btnBackCrop = new QToolButton(barBackCrop);
    btnBackCrop->setObjectName(QString::fromUtf8("btnBackCrop"));
    btnBackCrop->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackCrop->setAutoExclusive(false);
    btnBackCrop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackCrop->setAutoRaise(true);
    verticalLayout_60->addWidget(btnBackCrop, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barBackCrop);
    // The layout numbers in these bars do not follow the order of creation: this one uses
    // verticalLayout_62, after 63 and 60 and before 61. Copying a block therefore means checking
    // each layout name, since reusing a member would overwrite the pointer to another bar's
    // layout.
    barBackSV = new QWidget(leftToolBar);
    barBackSV->setObjectName(QString::fromUtf8("barBackSV"));
    verticalLayout_62 = new QVBoxLayout(barBackSV);
    verticalLayout_62->setSpacing(10);
    verticalLayout_62->setObjectName(QString::fromUtf8("verticalLayout_62"));
    verticalLayout_62->setContentsMargins(0, 0, 0, 0);
    btnBackSV = new QToolButton(barBackSV);
    btnBackSV->setObjectName(QString::fromUtf8("btnBackSV"));
    btnBackSV->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackSV->setAutoExclusive(false);
    btnBackSV->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackSV->setAutoRaise(true);
    verticalLayout_62->addWidget(btnBackSV, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barBackSV);
    barBackEditor = new QWidget(leftToolBar);
    barBackEditor->setObjectName(QString::fromUtf8("barBackEditor"));
    verticalLayout_61 = new QVBoxLayout(barBackEditor);
    verticalLayout_61->setSpacing(10);
    verticalLayout_61->setObjectName(QString::fromUtf8("verticalLayout_61"));
    verticalLayout_61->setContentsMargins(0, 0, 0, 0);
    btnBackEditor = new QToolButton(barBackEditor);
    btnBackEditor->setObjectName(QString::fromUtf8("btnBackEditor"));
    btnBackEditor->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackEditor->setAutoExclusive(false);
    btnBackEditor->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackEditor->setAutoRaise(true);
    verticalLayout_61->addWidget(btnBackEditor, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barBackEditor);
    barBack = new QWidget(leftToolBar);
    barBack->setObjectName(QString::fromUtf8("barBack"));
    // This bar and barExit use a horizontal layout, so a further button added to them would appear
    // beside the first one, whereas in the vertical back bars it would appear below.
    horizontalLayout_36 = new QHBoxLayout(barBack);
    horizontalLayout_36->setSpacing(10);
    horizontalLayout_36->setObjectName(QString::fromUtf8("horizontalLayout_36"));
    horizontalLayout_36->setContentsMargins(0, 0, 0, 0);
    btnBack = new QToolButton(barBack);
    btnBack->setObjectName(QString::fromUtf8("btnBack"));
    btnBack->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBack->setAutoExclusive(false);
    btnBack->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBack->setAutoRaise(true);
    // No alignment flag is passed here, so the button's place within the row follows from its size
    // policy instead of an explicit Qt::AlignHCenter.
    horizontalLayout_36->addWidget(btnBack);

    verticalLayout_19->addWidget(barBack);
    barVideoShift = new QWidget(leftToolBar);
    barVideoShift->setObjectName(QString::fromUtf8("barVideoShift"));
    verticalLayout_65 = new QVBoxLayout(barVideoShift);
    verticalLayout_65->setSpacing(10);
    verticalLayout_65->setObjectName(QString::fromUtf8("verticalLayout_65"));
    verticalLayout_65->setContentsMargins(0, 0, 0, 0);
    // Continue is added before Back, so it stands above it with a gap of 10 pixels. Its icon is
    // the same next.svg that btnStartVideo uses, so editing that resource changes both buttons.
    btnContinueVideoShift = new QToolButton(barVideoShift);
    btnContinueVideoShift->setObjectName(QString::fromUtf8("btnContinueVideoShift"));
    btnContinueVideoShift->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    btnContinueVideoShift->setCheckable(false);
    btnContinueVideoShift->setAutoExclusive(true);
    btnContinueVideoShift->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnContinueVideoShift->setAutoRaise(true);
    verticalLayout_65->addWidget(btnContinueVideoShift, 0, Qt::AlignHCenter);
    btnBackVideoShift = new QToolButton(barVideoShift);
    btnBackVideoShift->setObjectName(QString::fromUtf8("btnBackVideoShift"));
    btnBackVideoShift->setIcon(FormIcon(":/Revidovuz/icons/grey/common/back.svg"));
    btnBackVideoShift->setAutoExclusive(false);
    btnBackVideoShift->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnBackVideoShift->setAutoRaise(true);
    verticalLayout_65->addWidget(btnBackVideoShift, 0, Qt::AlignHCenter);

    verticalLayout_19->addWidget(barVideoShift);
    // Added last, so of the bars built by this method it takes the final place in
    // verticalLayout_19. Bars meant to come before it have to be added above this block.
    barExit = new QWidget(leftToolBar);
    barExit->setObjectName(QString::fromUtf8("barExit"));
    horizontalLayout_35 = new QHBoxLayout(barExit);
    horizontalLayout_35->setSpacing(10);
    horizontalLayout_35->setObjectName(QString::fromUtf8("horizontalLayout_35"));
    horizontalLayout_35->setContentsMargins(0, 0, 0, 0);
    btnExit = new QToolButton(barExit);
    btnExit->setObjectName(QString::fromUtf8("btnExit"));
    btnExit->setIcon(FormIcon(":/Revidovuz/icons/grey/common/exit.svg"));
    btnExit->setAutoExclusive(false);
    btnExit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExit->setAutoRaise(true);
    horizontalLayout_35->addWidget(btnExit);

    verticalLayout_19->addWidget(barExit);
}

// Touches nothing but button texts, so icons, checked states and visibility survive a language
// change. A button added to setup needs a line here too, or it will show its icon without a
// caption.
void RevidovuzClass::retranslateBarsOrderToExit()
{
    btnOneColor->setText(QCoreApplication::translate("RevidovuzClass", "One color", nullptr));
    btnMultiColor->setText(QCoreApplication::translate("RevidovuzClass", "Multicolor", nullptr));
    // All the "Back" captions here use the same context and source text without a disambiguation,
    // so one translation entry serves every one of them and a correction to it reaches all these
    // buttons at once.
    btnBackFromOrder->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnAccount->setText(QCoreApplication::translate("RevidovuzClass", "Account", nullptr));
    btnLogOut->setText(QCoreApplication::translate("RevidovuzClass", "Log out", nullptr));
    // A single ampersand in button text marks a keyboard mnemonic, so a literal one is doubled:
    // "Help && Options" appears as "Help & Options". The doubled form is also part of the lookup
    // key, and translated texts need the same doubling to show the sign. Note that this caption
    // belongs to btnSettings, while btnHelp reads just "Help".
    btnSettings->setText(QCoreApplication::translate("RevidovuzClass", "Help && Options", nullptr));
    btnHelp->setText(QCoreApplication::translate("RevidovuzClass", "Help", nullptr));
    btnBackBatch->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnBackCrop->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnBackSV->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnBackEditor->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnBack->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnContinueVideoShift->setText(QCoreApplication::translate("RevidovuzClass", "Continue", nullptr));
    btnBackVideoShift->setText(QCoreApplication::translate("RevidovuzClass", "Back", nullptr));
    btnExit->setText(QCoreApplication::translate("RevidovuzClass", "Exit", nullptr));
}
