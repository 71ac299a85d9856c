#include "widgets/inputs/ClickedLabel.h"

ClickedLabel::ClickedLabel(QWidget* parent)
    : QLabel(parent)
{
    connect(this, &ClickedLabel::clicked, this, &ClickedLabel::slotClicked);
}

void ClickedLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}
