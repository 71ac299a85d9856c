#pragma once

#include <QCoreApplication>
#include <QtGlobal>

namespace screentest {

// Called before the QApplication is made (from a namespace-scope
// initialiser): the windows are drawn on the X server the test command
// starts, so they take that screen's size, and offscreen without one. The
// file dialogs are Qt's own unless asked otherwise, which the scripts can
// answer.
inline bool DrawOnTheXServerWhenThere(bool platformDialogs = false)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (!platformDialogs)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}

} // namespace screentest
