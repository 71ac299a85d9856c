/*
 * Builds a dialog with a large empty frame on top, a thin grey line under it and a bottom bar with
 * an icon label and a hint. setupUi registers the icon resource first, then creates the widgets
 * and finally calls retranslateUi for the texts. The icon label gets neither a picture nor a text
 * here, and verticalLayout_3 stays empty, ready for the widget that goes into the upper frame.
 */
#include "GUI/ui/videoshift/VideoShiftForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Serves as both the default object name and the translation context; a change here also cuts the
// texts off from their translations.
const char* const kContext = "vexavideoshiftdialog";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

// Outside any namespace, as the resource's registration function is.
static void RegisterVideoShiftIcons()
{
    // A linker may leave out a resource object in a static library when nothing refers to it; this
    // call by name pulls it in.
    Q_INIT_RESOURCE(videoshift_icons);
}

void VideoShiftForm::setupUi(QDialog* dialog)
{
    // Runs before anything can ask for a path inside the resource, such as kDragIcon.
    RegisterVideoShiftIcons();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(kContext));
    dialog->resize(725, 646);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    verticalLayout_2 = new QVBoxLayout(mainWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frameShiftWidget = MakeFrame(mainWidget, "frameShiftWidget");
    // Spare height goes to this frame rather than to the bottom bar.
    frameShiftWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout_3 = new QVBoxLayout(frameShiftWidget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->addWidget(frameShiftWidget);

    spacerWidget = new QWidget(mainWidget);
    spacerWidget->setObjectName(QStringLiteral("spacerWidget"));
    spacerWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spacerWidget->setMinimumSize(0, 1);
    // 16777215 is Qt's QWIDGETSIZE_MAX, meaning no limit on the width; the height is pinned to 1
    // by the equal minimum and maximum.
    spacerWidget->setMaximumSize(16777215, 1);
    // Has Qt paint the style sheet background, which is all that makes the line visible.
    spacerWidget->setAttribute(Qt::WA_StyledBackground, true);
    spacerWidget->setStyleSheet(QStringLiteral("background-color:  rgb(226, 226, 226);"));
    verticalLayout_2->addWidget(spacerWidget);

    frameBottom = MakeFrame(mainWidget, "frameBottom");
    horizontalLayout = new QHBoxLayout(frameBottom);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(10, 0, 10, 0);
    // This spacer and its twin after the hint share the spare width equally, which keeps the icon
    // and the hint together in the middle.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    lblIcon = new QLabel(frameBottom);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    horizontalLayout->addWidget(lblIcon);
    lblHint = new QLabel(frameBottom);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    horizontalLayout->addWidget(lblHint, 0, Qt::AlignHCenter);
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    verticalLayout_2->addWidget(frameBottom);

    verticalLayout->addWidget(mainWidget);
    retranslateUi(dialog);
}

void VideoShiftForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "vexavideoshiftdialog"));
    lblIcon->setText(QString());
    // The source text is a key, not a readable sentence: without a translation the label shows
    // "#AlignModeTip" itself.
    lblHint->setText(QCoreApplication::translate(kContext, "#AlignModeTip"));
}
