/*
 * Builds the frame structure of the viewer dialog: a large render area above a bottom row of
 * spacer, button area and logo label. MakeFrame and MakeLayout give each level the same plain
 * defaults, which setupUi then overrides where margins are wanted. Several layouts are left empty
 * on purpose of being filled by the caller through the form's fields, once setupUi has run.
 */
#include "GUI/ui/showview/VexaShowViewForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The lookup context has to match the one in the translation files exactly; otherwise the source
// texts appear.
const char* const kContext = "VexaShowView";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Works for a layout class that can be constructed on a widget, which also installs it there.
// Margins are zeroed, so a caller that wants others must set them after this call.
template <class Layout>
Layout* MakeLayout(QWidget* owner, const char* name, int spacing)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void VexaShowViewForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaShowView"));
    dialog->resize(1109, 629);
    verticalLayout_2 = MakeLayout<QVBoxLayout>(dialog, "verticalLayout_2", 0);

    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setStyleSheet(QString());
    verticalLayout = MakeLayout<QVBoxLayout>(mainWidget, "verticalLayout", 0);
    verticalLayout->setContentsMargins(30, 0, 30, 0);

    frMain = MakeFrame(mainWidget, "frMain");
    frMain->setLineWidth(0);
    verticalLayout_3 = MakeLayout<QVBoxLayout>(frMain, "verticalLayout_3", 15);

    frRenderWidget = MakeFrame(frMain, "frRenderWidget");
    verticalLayout_6 = MakeLayout<QVBoxLayout>(frRenderWidget, "verticalLayout_6", 0);
    // Stretch 100 against the bottom row's default of 0 gives the render frame the spare height
    // when the dialog grows.
    verticalLayout_3->addWidget(frRenderWidget, 100);

    frameBottom = MakeFrame(frMain, "frameBottom");
    horizontalLayout_2 = MakeLayout<QHBoxLayout>(frameBottom, "horizontalLayout_2", 0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 20);
    frameLeftSpacer = MakeFrame(frameBottom, "frameLeftSpacer");
    horizontalLayout_3 = MakeLayout<QHBoxLayout>(frameLeftSpacer, "horizontalLayout_3", 0);
    horizontalLayout_2->addWidget(frameLeftSpacer);
    frameButtons = MakeFrame(frameBottom, "frameButtons");
    // Empty at this point, like the layouts of frRenderWidget and frameLeftSpacer; content added
    // later is laid out edge to edge.
    horizontalLayout = MakeLayout<QHBoxLayout>(frameButtons, "horizontalLayout", 0);
    horizontalLayout_2->addWidget(frameButtons);
    labelIcon = new QLabel(frameBottom);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    horizontalLayout_2->addWidget(labelIcon);
    verticalLayout_3->addWidget(frameBottom);

    verticalLayout->addWidget(frMain);
    verticalLayout_2->addWidget(mainWidget);
    retranslateUi(dialog);
}

void VexaShowViewForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "VexaShowView"));
    // Replaces a pixmap if the label holds one, so a logo must be set again after each
    // retranslation.
    labelIcon->setText(QCoreApplication::translate(kContext, "ICON"));
}
