#pragma once

#include "tests/screens/support/ScriptedBoxes.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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

// Selects the named files of the folder at once, as a user picks several,
// and accepts.
inline DialogScript::Step ChooseFilesAndAccept(const QString& folder, const QStringList& names)
{
    return [folder, names](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder);
        QStringList quoted;
        for (const QString& name : names)
            quoted << QStringLiteral("\"%1\"").arg(name);
        dialog->selectFile(quoted.join(QLatin1Char(' ')));
        static_cast<QDialog*>(dialog)->accept();
    };
}

// The next open dialog gets the named files of the folder.
inline DialogScript AnswerFileDialogWithFiles(const QString& folder, const QStringList& names)
{
    return DialogScript("QFileDialog", {ChooseFilesAndAccept(folder, names)});
}

} // namespace screentest
