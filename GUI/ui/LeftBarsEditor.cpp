// Built from the left tool bar's object tables. Object names are an interface: the
// tool bar nodes collect buttons by them and the window style sheet selects by them.
// Left tool bar: the 3D View colour editor.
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

// Builds the colour-editor bar of the left tool bar and gives its buttons their captions.
// setupBarsEditor creates the outer bar, fills two nested groups, one for editing tools and one
// for resets and pixel display, and appends the result to the shared column verticalLayout_19.
// retranslateBarsEditor writes the texts through the member pointers that setup assigned, so setup
// must run first; retranslate can be repeated whenever the language changes. leftToolBar and
// verticalLayout_19 must exist before setup runs. Each setup call allocates fresh widgets and
// redirects the pointers, so a second call would put a second bar in the column.
void RevidovuzClass::setupBarsEditor()
{
    // The parent owns the bar: Qt deletes it together with leftToolBar, and the widgets below hang
    // from this one directly or through a group. The member pointers are therefore plain
    // references that need no delete and must not be used once the tool bar is gone.
    barEditor3DView = new QWidget(leftToolBar);
    barEditor3DView->setObjectName(QString::fromUtf8("barEditor3DView"));
    // A minimum of zero sets no explicit limit, so the smallest size of the bar follows from its
    // layout and the buttons currently visible in it.
    barEditor3DView->setMinimumSize(QSize(0, 0));
    // Passing the widget to the constructor installs the layout on it, and a widget can hold one
    // layout at a time. Zero margins replace the style's default ones, so the nested groups line
    // up with btnContinueEdit instead of being indented a step further.
    verticalLayout_58 = new QVBoxLayout(barEditor3DView);
    verticalLayout_58->setSpacing(10);
    verticalLayout_58->setObjectName(QString::fromUtf8("verticalLayout_58"));
    verticalLayout_58->setContentsMargins(0, 0, 0, 0);
    btnContinueEdit = new QToolButton(barEditor3DView);
    btnContinueEdit->setObjectName(QString::fromUtf8("btnContinueEdit"));
    btnContinueEdit->setIcon(FormIcon(":/Revidovuz/icons/grey/common/next.svg"));
    btnContinueEdit->setCheckable(false);
    btnContinueEdit->setAutoExclusive(true);
    btnContinueEdit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnContinueEdit->setAutoRaise(true);
    // AlignHCenter keeps the button at its own preferred width in the middle of the column. The
    // separators are added without an alignment, which lets them stretch across the full width.
    verticalLayout_58->addWidget(btnContinueEdit, 0, Qt::AlignHCenter);

    // The group starts with its own separator. Hiding subBarCurves thus removes the dividing line
    // as well, and a box layout skips hidden widgets together with their spacing, so no gap or
    // stray line stays behind.
    subBarCurves = new QWidget(barEditor3DView);
    subBarCurves->setObjectName(QString::fromUtf8("subBarCurves"));
    verticalLayout_57 = new QVBoxLayout(subBarCurves);
    verticalLayout_57->setSpacing(10);
    verticalLayout_57->setObjectName(QString::fromUtf8("verticalLayout_57"));
    verticalLayout_57->setContentsMargins(0, 0, 0, 0);
    separator_24 = new QFrame(subBarCurves);
    separator_24->setObjectName(QString::fromUtf8("separator_24"));
    separator_24->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_24->setFrameShape(QFrame::HLine);
    separator_24->setFrameShadow(QFrame::Plain);
    separator_24->setLineWidth(0);
    verticalLayout_57->addWidget(separator_24);
    // This button has no setCheckable call and keeps the default of false: it reports clicks but
    // holds no state. The three buttons after it are toggles, and as none is auto-exclusive, this
    // setup lets Paintbrush and Curves be down at the same time.
    btnColors = new QToolButton(subBarCurves);
    btnColors->setObjectName(QString::fromUtf8("btnColors"));
    btnColors->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/colors.svg"));
    btnColors->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnColors->setAutoRaise(true);
    verticalLayout_57->addWidget(btnColors, 0, Qt::AlignHCenter);
    btnPaintbrush = new QToolButton(subBarCurves);
    btnPaintbrush->setObjectName(QString::fromUtf8("btnPaintbrush"));
    btnPaintbrush->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/brush.svg"));
    btnPaintbrush->setCheckable(true);
    btnPaintbrush->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnPaintbrush->setAutoRaise(true);
    verticalLayout_57->addWidget(btnPaintbrush, 0, Qt::AlignHCenter);
    btnCurves = new QToolButton(subBarCurves);
    btnCurves->setObjectName(QString::fromUtf8("btnCurves"));
    btnCurves->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/curves.svg"));
    btnCurves->setCheckable(true);
    btnCurves->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCurves->setAutoRaise(true);
    verticalLayout_57->addWidget(btnCurves, 0, Qt::AlignHCenter);
    btnLevels = new QToolButton(subBarCurves);
    btnLevels->setObjectName(QString::fromUtf8("btnLevels"));
    btnLevels->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/layers.svg"));
    btnLevels->setCheckable(true);
    btnLevels->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnLevels->setAutoRaise(true);
    verticalLayout_57->addWidget(btnLevels, 0, Qt::AlignHCenter);

    // The position on screen comes from the order of addWidget calls on the same layout, not from
    // the order of creation or the number in a layout's name: Continue first, then this group,
    // then subBarReset.
    verticalLayout_58->addWidget(subBarCurves);

    subBarReset = new QWidget(barEditor3DView);
    subBarReset->setObjectName(QString::fromUtf8("subBarReset"));
    verticalLayout_41 = new QVBoxLayout(subBarReset);
    verticalLayout_41->setSpacing(10);
    verticalLayout_41->setObjectName(QString::fromUtf8("verticalLayout_41"));
    verticalLayout_41->setContentsMargins(0, 0, 0, 0);
    separator_22 = new QFrame(subBarReset);
    separator_22->setObjectName(QString::fromUtf8("separator_22"));
    separator_22->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_22->setFrameShape(QFrame::HLine);
    separator_22->setFrameShadow(QFrame::Plain);
    separator_22->setLineWidth(0);
    verticalLayout_41->addWidget(separator_22);
    // The four reset buttons are plain push buttons, so a click leaves no pressed state that would
    // need clearing afterwards.
    btnResetWB = new QToolButton(subBarReset);
    btnResetWB->setObjectName(QString::fromUtf8("btnResetWB"));
    btnResetWB->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/clearWhite.svg"));
    btnResetWB->setCheckable(false);
    btnResetWB->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetWB->setAutoRaise(true);
    verticalLayout_41->addWidget(btnResetWB, 0, Qt::AlignHCenter);
    btnResetColors = new QToolButton(subBarReset);
    btnResetColors->setObjectName(QString::fromUtf8("btnResetColors"));
    btnResetColors->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/clearColors.svg"));
    btnResetColors->setCheckable(false);
    btnResetColors->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetColors->setAutoRaise(true);
    verticalLayout_41->addWidget(btnResetColors, 0, Qt::AlignHCenter);
    btnResetCurves = new QToolButton(subBarReset);
    btnResetCurves->setObjectName(QString::fromUtf8("btnResetCurves"));
    btnResetCurves->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/clearCurves.svg"));
    btnResetCurves->setCheckable(false);
    btnResetCurves->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetCurves->setAutoRaise(true);
    verticalLayout_41->addWidget(btnResetCurves, 0, Qt::AlignHCenter);
    btnResetLevels = new QToolButton(subBarReset);
    btnResetLevels->setObjectName(QString::fromUtf8("btnResetLevels"));
    btnResetLevels->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/clearLayers.svg"));
    btnResetLevels->setCheckable(false);
    btnResetLevels->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnResetLevels->setAutoRaise(true);
    verticalLayout_41->addWidget(btnResetLevels, 0, Qt::AlignHCenter);
    // This line divides the resets from the two display toggles by eye only. Both halves share the
    // parent subBarReset, so hiding that widget hides the toggles too.
    separator_25 = new QFrame(subBarReset);
    separator_25->setObjectName(QString::fromUtf8("separator_25"));
    separator_25->setStyleSheet(QString::fromUtf8(SeparatorStyleSheet));
    separator_25->setFrameShape(QFrame::HLine);
    separator_25->setFrameShadow(QFrame::Plain);
    separator_25->setLineWidth(0);
    verticalLayout_41->addWidget(separator_25);
    btnShowWhitePixels = new QToolButton(subBarReset);
    btnShowWhitePixels->setObjectName(QString::fromUtf8("btnShowWhitePixels"));
    btnShowWhitePixels->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/showWhite.svg"));
    btnShowWhitePixels->setCheckable(true);
    // setChecked is ignored on a button that is not checkable, so setCheckable has to stay ahead
    // of it if the starting state is ever changed to true.
    btnShowWhitePixels->setChecked(false);
    btnShowWhitePixels->setAutoRepeat(false);
    btnShowWhitePixels->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnShowWhitePixels->setAutoRaise(true);
    verticalLayout_41->addWidget(btnShowWhitePixels, 0, Qt::AlignHCenter);
    btnShowBlackPixels = new QToolButton(subBarReset);
    btnShowBlackPixels->setObjectName(QString::fromUtf8("btnShowBlackPixels"));
    btnShowBlackPixels->setIcon(FormIcon(":/Revidovuz/icons/grey/edit/showBlack.svg"));
    btnShowBlackPixels->setCheckable(true);
    btnShowBlackPixels->setChecked(false);
    btnShowBlackPixels->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnShowBlackPixels->setAutoRaise(true);
    verticalLayout_41->addWidget(btnShowBlackPixels, 0, Qt::AlignHCenter);

    verticalLayout_58->addWidget(subBarReset);

    // Appends the finished bar at the end of the column that the other left bars share, so the
    // order in which the setup methods are called decides the order of the bars.
    verticalLayout_19->addWidget(barEditor3DView);
}

// Setting a caption also changes the button's preferred size, and the layouts adapt by themselves.
// The context and the English text together form the lookup key: editing either one detaches the
// existing translation, and translate then returns the English text unchanged.
void RevidovuzClass::retranslateBarsEditor()
{
    btnContinueEdit->setText(QCoreApplication::translate("RevidovuzClass", "Continue", nullptr));
    btnColors->setText(QCoreApplication::translate("RevidovuzClass", "Colors", nullptr));
    btnPaintbrush->setText(QCoreApplication::translate("RevidovuzClass", "Paintbrush", nullptr));
    btnCurves->setText(QCoreApplication::translate("RevidovuzClass", "Curves", nullptr));
    btnLevels->setText(QCoreApplication::translate("RevidovuzClass", "Levels", nullptr));
    btnResetWB->setText(QCoreApplication::translate("RevidovuzClass", "Reset White Balance", nullptr));
    btnResetColors->setText(QCoreApplication::translate("RevidovuzClass", "Reset Colors", nullptr));
    btnResetCurves->setText(QCoreApplication::translate("RevidovuzClass", "Reset Curves", nullptr));
    btnResetLevels->setText(QCoreApplication::translate("RevidovuzClass", "Reset Levels", nullptr));
    btnShowWhitePixels->setText(QCoreApplication::translate("RevidovuzClass", "Show White", nullptr));
    btnShowBlackPixels->setText(QCoreApplication::translate("RevidovuzClass", "Show Black", nullptr));
}
