/*
 * Builds an application-modal dialog with three stacked bands: a hint line, a large empty grid for
 * content added from outside, and a bottom strip with a label at the right. setupUi works from the
 * outside in, with two helpers that make named frames and margin-free layouts. Texts are set after
 * the widgets exist, and slots are connected by name at the very end, once the object names are in
 * place.
 */
#include "GUI/ui/multiscan/MultiScanForm.h"

#include "GUI/ui/FormHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Set on fusionWidget, so the QToolButton rules reach tool buttons placed anywhere below it,
// including ones added later. The last rule finds the widget by object name and needs
// "fusionWidget" to stay as it is.
const char* const kMultiScanStyleSheet =
    " QToolButton{\n\tcolor:rgb(22, 113, 184);\n\tselection-color: yellow;\n }\n \nQToolButton:selected {\n\tcolor: "
    "rgb(26, 138, 223);\n}\n\nQToolButton:pressed {\n\tborder: 0px ;\n }\n\n QToolButton:hover {\n\tcolor: rgb(26, "
    "138, 223);\n\tborder: 0px ;\n }\n\n QToolButton:checked {\n\tcolor:rgb(167, 176, 255);\n\tborder: 0px ;\n "
    "}\n\nQToolButton:disabled{\n\tcolor:rgb(182, 182, 182);\n}\n\nQWidget #fusionWidget{\nbackground-color: "
    "white;\n}";

// The frame gets a parent but no place in a layout; the caller adds it once its content is built.
QFrame* NewFrame(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    return frame;
}

// Passing the parent to the constructor installs the layout on that widget, which can hold just
// one, so call this once per widget. Margins start at zero and callers may override them, as
// frameIcon's layout does.
template <class Layout>
Layout* NewLayout(QWidget* parent, const char* name, int spacing)
{
    auto* layout = new Layout(parent);
    layout->setSpacing(spacing);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void MultiScanForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("MultiScan"));
    // Blocks input to the application's other windows while the dialog is open. It has to be set
    // before showing, as a change on a visible window waits until it is hidden and shown again.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(1035, 762);
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(FormIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    fusionWidget = new QWidget(dialog);
    fusionWidget->setObjectName(QStringLiteral("fusionWidget"));
    fusionWidget->setMinimumSize(QSize(800, 600));
    fusionWidget->setStyleSheet(QString::fromLatin1(kMultiScanStyleSheet));
    horizontalLayout_2 = NewLayout<QHBoxLayout>(fusionWidget, "horizontalLayout_2", 10);

    frame_main = NewFrame(fusionWidget, "frame_main", QFrame::NoFrame, QFrame::Plain);
    frame_main->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    verticalLayout_2 = NewLayout<QVBoxLayout>(frame_main, "verticalLayout_2", 10);

    frame_2 = NewFrame(frame_main, "frame_2", QFrame::StyledPanel, QFrame::Raised);
    QFont bold;
    bold.setBold(true);
    // On Qt 5's weight scale 75 is QFont::Bold, so this agrees with setBold.
    bold.setWeight(75);
    frame_2->setFont(bold);
    verticalLayout_9 = NewLayout<QVBoxLayout>(frame_2, "verticalLayout_9", 0);
    scanHint = new QLabel(frame_2);
    scanHint->setObjectName(QStringLiteral("scanHint"));
    QFont hintFont;
    hintFont.setPointSize(8);
    hintFont.setBold(true);
    hintFont.setWeight(75);
    scanHint->setFont(hintFont);
    scanHint->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    verticalLayout_9->addWidget(scanHint);
    verticalLayout_2->addWidget(frame_2);

    frame = NewFrame(frame_main, "frame", QFrame::NoFrame, QFrame::Sunken);
    // The vertical Expanding policy gives this middle band the spare height; the bands above and
    // below keep the default policy.
    frame->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    horizontalLayout_5 = NewLayout<QHBoxLayout>(frame, "horizontalLayout_5", 10);
    mainLayout = new QGridLayout();
    mainLayout->setSpacing(0);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    horizontalLayout_5->addLayout(mainLayout);
    verticalLayout_2->addWidget(frame);

    frameIcon = NewFrame(frame_main, "frameIcon", QFrame::StyledPanel, QFrame::Raised);
    horizontalLayout = NewLayout<QHBoxLayout>(frameIcon, "horizontalLayout", 10);
    horizontalLayout->setContentsMargins(20, 0, 20, 15);
    // Pushes the label to the right edge. At the initial width, 1035 - 20 - 20 = 995 is available
    // and the spacer asks for 954, but it can shrink if the label needs more.
    horizontalLayout->addItem(new QSpacerItem(954, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelIcon = new QLabel(frameIcon);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    horizontalLayout->addWidget(labelIcon);
    verticalLayout_2->addWidget(frameIcon);

    horizontalLayout_2->addWidget(frame_main);
    gridLayout->addWidget(fusionWidget, 0, 0, 2, 1);

    retranslateUi(dialog);
    // Connects slots of the dialog named on_<object name>_<signal> to the children, so it must run
    // after the children are named, and renaming one would break its match.
    QMetaObject::connectSlotsByName(dialog);
}

void MultiScanForm::retranslateUi(QDialog* dialog)
{
    // The context is a literal of its own, so changing the dialog's object name does not affect
    // the lookup.
    dialog->setWindowTitle(QCoreApplication::translate("MultiScan", "Ombrantix"));
    scanHint->setText(QString());
    labelIcon->setText(QCoreApplication::translate("MultiScan", "ICON"));
}
