/*
 * Stacks a centred label over a button in a new frame; adding the button to the layout makes the
 * frame its parent, so it is deleted with it.
 */
#include "widgets/dialogs/ChoiceFrame.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QFrame* MakeChoiceFrame(QWidget* parent, const QString& objectName, const QString& text, QPushButton* button)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    auto* layout = new QVBoxLayout(frame);
    auto* label = new QLabel(text, frame);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return frame;
}
