/*
 * Lays out three push buttons in a row inside a given frame and keeps them centred with a spacer
 * on each side. setupUi creates the items in the order in which they appear and then sets the
 * texts through retranslateUi, which depends on the buttons existing. Clicks are not connected
 * here.
 */
#include "GUI/ui/showview/VexaShowViewSettingsForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const char* const kContext = "VexaShowViewSettings";

QPushButton* MakeButton(QFrame* frame, const char* name)
{
    auto* button = new QPushButton(frame);
    button->setObjectName(QLatin1String(name));
    button->setFlat(false);
    return button;
}

} // namespace

void VexaShowViewSettingsForm::setupUi(QFrame* frame)
{
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("VexaShowViewSettings"));
    frame->resize(333, 68);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(15);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // A QSpacerItem is not a QObject and has no parent; addItem hands it to the layout, which
    // deletes it. The field must not be used once the layout is gone.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnSetStartFrame = MakeButton(frame, "btnSetStartFrame");
    horizontalLayout->addWidget(btnSetStartFrame);
    btnReset = MakeButton(frame, "btnReset");
    horizontalLayout->addWidget(btnReset);
    btnZoomIn = MakeButton(frame, "btnZoomIn");
    horizontalLayout->addWidget(btnZoomIn);
    // Matches the first spacer in size and policy; unequal ones would move the buttons off centre.
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    retranslateUi(frame);
}

// Can be repeated after a language change. Longer texts widen the buttons at the expense of the
// spacers.
void VexaShowViewSettingsForm::retranslateUi(QFrame* frame)
{
    frame->setWindowTitle(QCoreApplication::translate(kContext, "VexaShowViewSettings"));
    btnSetStartFrame->setText(QCoreApplication::translate(kContext, "Set Start Frame"));
    btnReset->setText(QCoreApplication::translate(kContext, "Reset View"));
    btnZoomIn->setText(QCoreApplication::translate(kContext, "Zoom In"));
}
