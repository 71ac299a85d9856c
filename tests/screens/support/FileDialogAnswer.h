#pragma once

#include "tests/screens/support/ScriptedBoxes.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

// The program's own (non-native) file dialogs answered as a user types a
// path into the name field and accepts.
namespace screentest {

inline DialogScript::Step TypePathAndAccept(const QString& path)
{
    return [path](QWidget* widget) {
        if (auto* name = widget->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        static_cast<QDialog*>(widget)->accept();
    };
}

// The next open or save dialog gets the path.
inline DialogScript AnswerFileDialog(const QString& path)
{
    return DialogScript("QFileDialog", {TypePathAndAccept(path)});
}

} // namespace screentest
