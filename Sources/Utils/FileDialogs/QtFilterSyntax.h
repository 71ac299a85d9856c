#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace FileDialogs {

// The types of the multi-file dialog: display name and pattern, for example
// "Images (*.png)" with "*.png;".
using FileTypeList = QList<QPair<QString, QString>>;

// The filter text "Name (*.a *.b)|*.a;*.b|..." as Qt name filters, one per
// name and pattern pair: the name without its own parenthesised pattern list,
// then the patterns in parentheses ("Name (*.a *.b)"). A last name without a
// pattern is dropped.
QStringList QtNameFilters(const QString& filterText);
// The same for the multi-file dialog's types.
QStringList QtNameFilters(const FileTypeList& types);

} // namespace FileDialogs
