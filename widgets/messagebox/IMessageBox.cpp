#include "widgets/messagebox/IMessageBox.h"

IMessageBox::IMessageBox(QWidget* parent)
    : IVexaDialogWidget(parent, MessageBoxFlags)
{
}
