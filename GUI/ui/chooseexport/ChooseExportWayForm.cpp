#include "GUI/ui/chooseexport/ChooseExportWayForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "ChooseExportWay";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel* MakeCentredLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// One choice column: icon, text and a row holding the button.
void BuildChoice(QFrame* column, QVBoxLayout*& layout, QLabel*& icon, const char* iconName, QLabel*& text,
                 const char* textName, QFrame*& row, const char* rowName, QHBoxLayout*& rowLayout,
                 QPushButton*& button, const char* buttonName)
{
    layout = new QVBoxLayout(column);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 20, 20, 20);
    icon = MakeCentredLabel(column, iconName);
    layout->addWidget(icon);
    text = MakeCentredLabel(column, textName);
    text->setWordWrap(true);
    layout->addWidget(text);
    row = MakeFrame(column, rowName);
    rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    button = new QPushButton(row);
    button->setObjectName(QLatin1String(buttonName));
    button->setMinimumHeight(36);
    rowLayout->addWidget(button);
    layout->addWidget(row);
}

} // namespace

// Outside any namespace, as the resource's registration function is.
static void RegisterChooseExportIcons()
{
    Q_INIT_RESOURCE(chooseexport_icons);
}

void ChooseExportWayForm::setupUi(QWidget* form)
{
    RegisterChooseExportIcons();
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(kContext));
    form->resize(582, 435);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frMain = MakeFrame(form, "frMain");
    verticalLayout_frMain = new QVBoxLayout(frMain);
    verticalLayout_frMain->setSpacing(0);
    verticalLayout_frMain->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(frMain);

    frUp = MakeFrame(frMain, "frUp");
    verticalLayout_frUp = new QVBoxLayout(frUp);
    verticalLayout_frUp->setSpacing(20);
    verticalLayout_frUp->setContentsMargins(30, 20, 30, 20);
    lblTitle = new QLabel(frUp);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setMinimumSize(522, 34);
    verticalLayout_frUp->addWidget(lblTitle);

    frUpButtons = MakeFrame(frUp, "frUpButtons");
    frUpButtons->setMinimumHeight(220);
    frUpButtons->setMaximumHeight(220);
    horizontalLayout_frUpButtons = new QHBoxLayout(frUpButtons);
    horizontalLayout_frUpButtons->setSpacing(20);
    horizontalLayout_frUpButtons->setContentsMargins(0, 0, 0, 0);
    frUpLeft = MakeFrame(frUpButtons, "frUpLeft");
    frUpLeft->setMaximumSize(251, 220);
    BuildChoice(frUpLeft, verticalLayout_frUpLeft, lblExportPhoto, "lblExportPhoto", label_6, "label_6", frBrowseLeft,
                "frBrowseLeft", horizontalLayout_frBrowseLeft, btnBrowseLeft, "btnBrowseLeft");
    horizontalLayout_frUpButtons->addWidget(frUpLeft);
    frUpRight = MakeFrame(frUpButtons, "frUpRight");
    frUpRight->setMinimumSize(251, 220);
    BuildChoice(frUpRight, verticalLayout_frUpRight, lblExportVideo, "lblExportVideo", label_7, "label_7",
                frBrowseRight, "frBrowseRight", horizontalLayout_frBrowseRight, btnBrowseRight, "btnBrowseRight");
    horizontalLayout_frUpButtons->addWidget(frUpRight);
    verticalLayout_frUp->addWidget(frUpButtons);
    verticalLayout_frMain->addWidget(frUp);

    frButtons = MakeFrame(frMain, "frButtons");
    horizontalLayout_frButtons = new QHBoxLayout(frButtons);
    horizontalLayout_frButtons->setSpacing(10);
    horizontalLayout_frButtons->setContentsMargins(30, 20, 30, 20);
    spacerButtons = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_frButtons->addItem(spacerButtons);
    lblDescription = new QLabel(frButtons);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    horizontalLayout_frButtons->addWidget(lblDescription);
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumHeight(36);
    horizontalLayout_frButtons->addWidget(btnCancel);
    // Items: spacer 0, description 1, Cancel 2.
    horizontalLayout_frButtons->setStretch(1, 345);
    horizontalLayout_frButtons->setStretch(2, 115);
    verticalLayout_frMain->addWidget(frButtons);

    retranslateUi(form);
}

void ChooseExportWayForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(kContext, "Export"));
    lblTitle->setText(QCoreApplication::translate(kContext, "Export"));
    label_6->setText(QCoreApplication::translate(kContext, "#ExportPhotos"));
    btnBrowseLeft->setText(QCoreApplication::translate(kContext, "Export photo"));
    label_7->setText(QCoreApplication::translate(kContext, "#ExportVideos"));
    btnBrowseRight->setText(QCoreApplication::translate(kContext, "Export video"));
    lblDescription->setText(QString());
    btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
}
