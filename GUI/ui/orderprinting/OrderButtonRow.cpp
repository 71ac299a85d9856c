#include "GUI/ui/orderprinting/OrderButtonRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace orderform {

ButtonRow NewButtonRow(QWidget* parent, const char* styleSheet, const char* actionName, int spacerStretch,
                       int buttonStretch)
{
    ButtonRow row;
    row.frame = new QFrame(parent);
    row.frame->setObjectName(QStringLiteral("frBtns"));
    row.frame->setFrameShape(QFrame::NoFrame);
    row.frame->setStyleSheet(QLatin1String(styleSheet));
    row.layout = new QHBoxLayout(row.frame);
    row.layout->setSpacing(50);
    row.layout->setContentsMargins(0, 0, 0, 0);
    row.layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row.action = new QPushButton(row.frame);
    row.action->setObjectName(QLatin1String(actionName));
    row.layout->addWidget(row.action);
    row.cancel = new QPushButton(row.frame);
    row.cancel->setObjectName(QStringLiteral("btnCancel"));
    row.cancel->setAutoDefault(false);
    row.layout->addWidget(row.cancel);
    row.layout->setStretch(0, spacerStretch);
    row.layout->setStretch(1, buttonStretch);
    row.layout->setStretch(2, buttonStretch);
    return row;
}

} // namespace orderform
