#pragma once

#include <QString>

// The blue look the share and mail dialogs share: a white main frame with a
// blue border and blue push buttons that lighten under the pointer.
namespace sharestyle {

inline QString MainFrameStyle(const QString& objectName)
{
    return QStringLiteral("QWidget#%1 { background-color: white; border: 3px solid rgb(22, 113, 184); }\n"
                          "QPushButton { background-color: rgb(22, 113, 184); color: white; padding: 6px;"
                          " border: 1px outset rgb(22, 113, 184); }\n"
                          "QPushButton:pressed, QPushButton:hover { background-color: rgb(26, 138, 223); }")
        .arg(objectName);
}

inline QString TitleBarStyle(const QString& objectName)
{
    return QStringLiteral("QWidget#%1 { background-color: rgb(242, 242, 242); border: none; }").arg(objectName);
}

} // namespace sharestyle
