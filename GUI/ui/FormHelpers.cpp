/*
 * Builds icons, size policies and the common set-up of the home dialogs for the form code. The
 * pictures are compiled-in resources, so InitFormResources has to run before an icon is loaded
 * from them. SetUpHomeDialog does that itself before it sets the window icon; the icon functions
 * do not do it for their callers.
 */
#include "GUI/ui/FormHelpers.h"

#include "widgets/icons/DimmedIcon.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QDialog>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

// Q_INIT_RESOURCE must not be used inside a namespace, so this is a static function at global
// scope and not part of the unnamed namespace below.
static void RegisterFormIcons()
{
    Q_INIT_RESOURCE(form_icons);
}

void InitFormResources()
{
    // A function-local static is initialised once, even with several threads, so later calls skip
    // the lambda.
    static const bool registered = [] {
        InitWidgetIconResources();
        RegisterFormIcons();
        return true;
    }();
    (void)registered;
}

QIcon FormIcon(const QString& normal)
{
    // Dimmed by half, as the window's icon table dims its pictures.
    return LoadDimmedIcon(normal, 0.5f);
}

QIcon FormThreeStateIcon(const QString& normal, const QString& locked, const QString& selected,
                         IconStates states)
{
    // Normal, On has no file of its own. For a checked button at rest Qt tries Active, On before
    // Normal, Off, so OffAndOn shows the `selected` picture while checked and OffOnly would show
    // `normal`.
    const bool withOn = states == IconStates::OffAndOn;
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::Off);
    if (withOn)
        icon.addFile(locked, QSize(), QIcon::Disabled, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Active, QIcon::Off);
    if (withOn)
        icon.addFile(selected, QSize(), QIcon::Active, QIcon::On);
    icon.addFile(selected, QSize(), QIcon::Selected, QIcon::Off);
    if (withOn)
        icon.addFile(selected, QSize(), QIcon::Selected, QIcon::On);
    return icon;
}

void SetPreferredSizePolicy(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

namespace {

// The single-state rules are equally specific, so the later one wins: a button both hovered and
// checked gets the checked colour, 167, 176, 255.
const char* const kHomeToolButtonStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "selection-color: yellow;\n"
    "}\n"
    "QToolButton:selected, QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "}\n"
    "QToolButton:hover, QToolButton:pressed, QToolButton:checked{\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}";

} // namespace

void SetUpHomeDialog(QDialog* dialog, const char* objectName)
{
    InitFormResources();
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(800, 600);
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setStyleSheet(QString::fromLatin1(kHomeToolButtonStyleSheet));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);
}
