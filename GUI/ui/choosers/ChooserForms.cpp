#include "GUI/ui/choosers/ChooserForms.h"

#include "GUI/ui/FormHelpers.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Outside any namespace, as the resource's registration function is.
static void RegisterChooserIcons()
{
    Q_INIT_RESOURCE(chooser_icons);
}

void InitChooserResources()
{
    static const bool registered = [] {
        InitFormResources();
        RegisterChooserIcons();
        return true;
    }();
    (void)registered;
}

namespace {

const char* const kButtonStyleSheet =
    "QToolButton{\n"
    "color: rgb(22, 113, 184);\n"
    "}\n"
    "QToolButton:hover{\n"
    "color: rgb(26, 138, 223);\n"
    "border: none;\n"
    "}\n"
    "QToolButton:pressed{\n"
    "border: none;\n"
    "}\n"
    "QToolButton:checked{\n"
    "color: rgb(167, 176, 255);\n"
    "border: none;\n"
    "}\n"
    "QToolButton:disabled{\n"
    "color: rgb(182, 182, 182);\n"
    "}";

} // namespace

void ChooserFrame::Build(QDialog* dialog, const QString& objectName, int width, int height, int dialogSpacing,
                         const QString& mainStyleSheet)
{
    InitChooserResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(objectName);
    dialog->resize(width, height);
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(policy);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setSpacing(dialogSpacing);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    MainWidget = new QWidget(dialog);
    MainWidget->setObjectName(QStringLiteral("MainWidget"));
    MainWidget->setStyleSheet(mainStyleSheet);
    verticalLayout_2 = new QVBoxLayout(MainWidget);
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(10, 10, 10, 10);
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer);

    widget_2 = new QWidget(MainWidget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    QSizePolicy titlePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    titlePolicy.setHeightForWidth(widget_2->sizePolicy().hasHeightForWidth());
    widget_2->setSizePolicy(titlePolicy);
    verticalLayout_3 = new QVBoxLayout(widget_2);
    verticalLayout_3->setSpacing(10);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    title = new QLabel(widget_2);
    title->setObjectName(QStringLiteral("title"));
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(title);
    verticalLayout_2->addWidget(widget_2);

    widget_3 = new QWidget(MainWidget);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    QSizePolicy rowPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rowPolicy.setHeightForWidth(widget_3->sizePolicy().hasHeightForWidth());
    widget_3->setSizePolicy(rowPolicy);
    widget_3->setStyleSheet(QString::fromLatin1(kButtonStyleSheet));
    horizontalLayout = new QHBoxLayout(widget_3);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
}

QToolButton* ChooserFrame::AddButton(const QString& objectName, const QString& iconName)
{
    auto* button = new QToolButton(widget_3);
    button->setObjectName(objectName);
    if (!iconName.isEmpty()) {
        const QString base = QStringLiteral(":/Revidovuz/icons/") + iconName;
        button->setIcon(FormThreeStateIcon(base + QStringLiteral(".ico"), base + QStringLiteral("_locked.ico"),
                                           base + QStringLiteral("_selected.ico"), IconStates::OffOnly));
    }
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    horizontalLayout->addWidget(button);
    return button;
}

void ChooserFrame::Finish()
{
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    verticalLayout_2->addWidget(widget_3);
    verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer_2);
    verticalLayout->addWidget(MainWidget);
}
