/*
 * Lays out a modal dialog as one column of three frames: video, play bar and hint. setupUi creates
 * them from top to bottom and calls retranslateUi last, since that writes to the hint label. The
 * video and play-bar frames receive empty layouts, reachable through the form's pointers, so that
 * widgets can be put into them afterwards.
 */
#include "GUI/ui/videoplayer/PlayerForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kContext = "Player";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// Constructing a layout with a parent installs it as that widget's layout, so a parent may be
// passed only once. Zero spacing and margins let the content reach the frame's edges.
template <class Layout>
Layout* MakeLayout(QWidget* parent, const char* name)
{
    auto* layout = new Layout(parent);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void PlayerForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Player"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(989, 600);
    // The dialog itself takes no keyboard focus; its child widgets still can.
    dialog->setFocusPolicy(Qt::NoFocus);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    dialog->setSizeGripEnabled(false);
    dialog->setModal(true);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    playerWidget = new QWidget(dialog);
    playerWidget->setObjectName(QStringLiteral("playerWidget"));
    // Small enough for the room a 1024x768 screen leaves beside the left
    // bar: at 800 px the play bar reached past the window and cut its time
    // to "00:00 / 00:0".
    playerWidget->setMinimumSize(640, 480);
    playerWidget->setStyleSheet(QString());
    verticalLayout = MakeLayout<QVBoxLayout>(playerWidget, "verticalLayout");

    frameVideoWidget = MakeFrame(playerWidget, "frameVideoWidget");
    // Makes the video frame take the spare height, so the play bar and the hint keep roughly their
    // preferred heights.
    frameVideoWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    verticalLayout_2 = MakeLayout<QVBoxLayout>(frameVideoWidget, "verticalLayout_2");
    verticalLayout->addWidget(frameVideoWidget);

    framePlayBar = MakeFrame(playerWidget, "framePlayBar");
    verticalLayout_3 = MakeLayout<QVBoxLayout>(framePlayBar, "verticalLayout_3");
    verticalLayout->addWidget(framePlayBar);

    frameHint = MakeFrame(playerWidget, "frameHint");
    // Built without MakeLayout because the hint needs margins: 20 pixels left, right and below,
    // but none towards the play bar.
    horizontalLayout_6 = new QHBoxLayout(frameHint);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout_6->setSpacing(10);
    horizontalLayout_6->setContentsMargins(20, 0, 20, 20);
    lblHint = new QLabel(frameHint);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout_6->addWidget(lblHint);
    verticalLayout->addWidget(frameHint);

    // The page is the grid's only item; spanning two rows and one column, it fills the whole
    // dialog.
    gridLayout->addWidget(playerWidget, 0, 0, 2, 1);
    retranslateUi(dialog);
}

void PlayerForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Video Player"));
    // The English text is also the lookup key, so editing it detaches the existing translations.
    lblHint->setText(QCoreApplication::translate(kContext, "Make sure that you recorded 1.2 spins for the best result"));
}
