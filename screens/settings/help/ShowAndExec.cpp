#include "screens/settings/help/ShowAndExec.h"

#include <QDialog>

int ShowAndExec(QDialog* dialog)
{
    dialog->show();
    return dialog->exec();
}
