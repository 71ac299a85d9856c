#pragma once

#include <QString>

// The looks the video share dialogs and the account chooser share with the
// other share dialogs: a white main frame with a blue border, blue push
// buttons, and grey outset labels beside the fields.
namespace videosharestyle {

inline QString FormStyle(const QString& mainFrame)
{
    return QStringLiteral("QFrame { background-color: white; }\n"
                          "QFrame#%1 { border: 3px solid rgb(22, 113, 184); }\n"
                          "QPushButton { background-color: rgb(22, 113, 184); color: white; padding: 6px;"
                          " border: 1px outset rgb(22, 113, 184); }\n"
                          "QPushButton:pressed, QPushButton:hover { background-color: rgb(26, 138, 223); }\n"
                          "QPushButton:disabled { background-color: rgb(170, 170, 170); }")
        .arg(mainFrame);
}

inline QString OutsetLabelStyle()
{
    return QStringLiteral("border: 1px outset rgb(242, 242, 242); background-color: rgb(242, 242, 242);"
                          " border-radius: 5px; color: rgb(90, 90, 90); padding: 4px;");
}

} // namespace videosharestyle

#include <QList>
#include <QWidget>

#include "widgets/style/WidgetSizing.h"

namespace videosharestyle {

// The style hook runs before any layout pass, when every child still has
// Qt's placeholder width: each widget takes its natural width first.
inline void EqualizeNaturalWidths(const QList<QWidget*>& widgets, int margin)
{
    for (QWidget* widget : widgets)
        widget->adjustSize();
    EqualizeWidths(widgets, margin);
}

} // namespace videosharestyle
