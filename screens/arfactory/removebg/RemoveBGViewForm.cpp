/*
 * Builds the widget tree shared by the four background-removal dialogs, with a RemoveBGFormLayout
 * choosing the parts and measures. BuildRemoveBGForm stacks a view panel over a button bar and
 * returns plain pointers into the tree; Qt's parent links own the widgets, so the pointers are
 * valid only as long as the dialog. ApplyRemoveBGFormStyle works on the returned record and
 * therefore comes after building. Signals are not connected here.
 */
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/hologram/RemoveBGMainWidget.h"
#include "widgets/hologram/RemoveBGRegistrationWidget.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Outside any namespace, as the resource initialiser demands.
static void InitRemoveBGViewResources()
{
    // Registers the compiled-in resources explicitly. When they sit in a static library, the
    // linker can drop their own initialiser, and their files would then not be found.
    Q_INIT_RESOURCE(removebg_views);
}

namespace {

const QColor kLinkText(25, 25, 25);
const QColor kNoteText(72, 72, 72);

QPushButton* NavigationButton(QWidget* parent, const char* name, const QString& text, const char* icon,
                              Qt::LayoutDirection direction)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("QPushButton{border:none; background: transparent;}"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(15, 8));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter could trigger
    // navigation while one has the focus.
    button->setAutoDefault(false);
    // Right to left puts the arrow after the text.
    button->setLayoutDirection(direction);
    return button;
}

} // namespace

QWidget* RemoveBGForm::Page() const
{
    // BuildRemoveBGForm sets exactly one of the two pages. A record that was never built gives
    // null.
    if (mainPage)
        return mainPage;
    return registrationPage;
}

RemoveBGForm BuildRemoveBGForm(QDialog* dialog, const RemoveBGFormLayout& layout)
{
    InitRemoveBGViewResources();
    // The object name serves as the translation context, so "Back" is looked up separately for
    // each form. Renaming a form in its layout also detaches its translations.
    const auto tr = [&layout](const char* text) { return QCoreApplication::translate(layout.objectName, text); };
    RemoveBGForm form;
    dialog->setObjectName(QLatin1String(layout.objectName));
    // Only the designer size is applied; preferredSize is not read while building.
    dialog->resize(layout.designerSize);
    dialog->setWindowTitle(tr("AR factory"));

    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    form.view = new QFrame(dialog);
    form.view->setObjectName(QStringLiteral("frView"));
    form.view->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(form.view);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(20);
    column->setContentsMargins(layout.viewMargins);
    // The order of the addWidget calls is the order from top to bottom: steps, page, navigation.
    // The steps must therefore be added before the page.
    if (layout.createFlow) {
        form.steps = new HologramStepsWidget(form.view);
        form.steps->setObjectName(QStringLiteral("frSteps"));
        form.steps->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(form.steps);
    }
    if (layout.registrationPage) {
        form.registrationPage = new RemoveBGRegistrationWidget(form.view);
        form.registrationPage->setObjectName(QStringLiteral("frRegistration"));
        column->addWidget(form.registrationPage);
    } else {
        form.mainPage = new RemoveBGMainWidget(form.view);
        form.mainPage->setObjectName(QStringLiteral("removeBGMainWgt"));
        column->addWidget(form.mainPage);
    }

    form.navigation = new QFrame(form.view);
    form.navigation->setObjectName(layout.registrationPage ? QStringLiteral("frBackNext")
                                                           : QStringLiteral("frRouterButtons"));
    auto* navigation = new QHBoxLayout(form.navigation);
    navigation->setObjectName(QStringLiteral("horizontalLayout"));
    navigation->setSpacing(0);
    navigation->setContentsMargins(layout.navigationMargins);
    form.back = NavigationButton(form.navigation, "btnBack", tr("Back"),
                                 ":/Revidovuz/icons/grey/arfactory/arrow_left.svg", Qt::LeftToRight);
    // On registration pages the buttons keep their own width at the outer edges. Main pages pass
    // an empty alignment, which lets a button fill its cell.
    const Qt::Alignment leftAligned = layout.registrationPage ? Qt::AlignLeft : Qt::Alignment();
    navigation->addWidget(form.back, 0, leftAligned);
    // The expanding spacer takes the spare width and pushes the two buttons apart; in the edit
    // flow it keeps the back button on the left.
    navigation->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (layout.createFlow) {
        form.createHologram = NavigationButton(form.navigation, "btnCreateHologram", tr("Create hologram"),
                                               ":/Revidovuz/icons/grey/arfactory/arrow.svg", Qt::RightToLeft);
        const Qt::Alignment rightAligned = layout.registrationPage ? Qt::AlignRight : Qt::Alignment();
        navigation->addWidget(form.createHologram, 0, rightAligned);
    }
    column->addWidget(form.navigation);
    // This stretch and the 84 of the button bar share the height in proportion. For
    // CreateMainFormLayout that is 627 to 84, together 711, its preferred height, so the view
    // takes about 88 percent.
    outer->addWidget(form.view, layout.viewStretch);

    form.buttons = new QFrame(dialog);
    form.buttons->setObjectName(QStringLiteral("frButtons"));
    form.buttons->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QHBoxLayout(form.buttons);
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(layout.buttonsSpacing);
    buttons->setContentsMargins(30, 20, 30, 20);
    form.note = new QLabel(tr("#CreateHologramNote"), form.buttons);
    form.note->setObjectName(layout.registrationPage ? QStringLiteral("lblNote") : QStringLiteral("lblNote_2"));
    form.note->setWordWrap(true);
    buttons->addWidget(form.note, 1);
    form.cancel = new QPushButton(tr("Cancel"), form.buttons);
    form.cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(form.cancel);
    outer->addWidget(form.buttons, 84);

    // Only the create flow has steps. Its progress line stands at 33 on the registration page and
    // at 50 on the main page; the 0 in the edit layouts is not used.
    if (form.steps) {
        form.steps->GetSecondStep()->SetClickable(true);
        form.steps->GetProgressLine()->setValue(layout.progress);
    }
    return form;
}

void ApplyRemoveBGFormStyle(const RemoveBGForm& form)
{
    ApplyWhitePanelStyle(form.view);
    ApplyLightPanelStyle(form.buttons);
    ApplyLightPanelStyle(form.Page());
    for (QPushButton* button : {form.back, form.createHologram}) {
        ApplyButtonStyle(button, ButtonStyleLink);
        ApplyTextColorBold(button, kLinkText, true);
    }
    ApplyButtonStyle(form.cancel, ButtonStyleDarkGrey);
    ApplySmallFontSize(form.note, kNoteText);
}

const RemoveBGFormLayout& CreateMainFormLayout()
{
    // The values are positional and must follow the member order of RemoveBGFormLayout: here false
    // and true select the main page and the create flow. Being static, the record is built on the
    // first call and the returned reference stays valid afterwards.
    static const RemoveBGFormLayout layout{"CreateHologramRemoveBGMain", QSize(477, 236), QSize(582, 711), false, true,
                                           50, QMargins(30, 31, 30, 30), QMargins(0, 5, 0, 0), 20, 627};
    return layout;
}

const RemoveBGFormLayout& CreateRegFormLayout()
{
    // The stretch of 543 and the bar's 84 add up to the preferred height of 627.
    static const RemoveBGFormLayout layout{"CreateHologramRemoveBGReg", QSize(562, 247), QSize(582, 627), true, true,
                                           33, QMargins(30, 31, 30, 20), QMargins(0, 0, 0, 0), 30, 543};
    return layout;
}

const RemoveBGFormLayout& EditMainFormLayout()
{
    static const RemoveBGFormLayout layout{"EditHologramRemoveBGMain", QSize(477, 236), QSize(582, 626), false, false,
                                           0, QMargins(30, 31, 30, 30), QMargins(0, 5, 0, 0), 20, 627};
    return layout;
}

const RemoveBGFormLayout& EditRegFormLayout()
{
    // As in the create variant, 458 and 84 add up to the preferred height, here 542.
    static const RemoveBGFormLayout layout{"EditHologramRemoveBGReg", QSize(316, 281), QSize(582, 542), true, false,
                                           0, QMargins(30, 30, 30, 20), QMargins(0, 0, 0, 0), 30, 458};
    return layout;
}
