#pragma once

#include "Sources/Utils/FileDialogs/IFileFilter.h"
#include "Sources/Utils/FileDialogs/QtFilterSyntax.h"

#include <QString>
#include <QStringList>

class QWidget;

// The dialogs every screen uses to ask for files and folders. Each is modal
// to the parent's window (none without a parent), runs on the GUI thread and
// returns when the operator has closed it; cancel gives "" or an empty list.
namespace FileDialogs {

// One existing folder.
QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& startFolder);

// Several folders at once; only chosen entries that are existing folders
// come back, in order. The start folder is used only when it exists.
QStringList GetExistingDirectories(QWidget* parent, const QString& caption, const QString& startFolder);

// One existing file. The filter text is IFileFilter::ToFilterString's
// syntax; the dialog opens in the start path's folder.
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filterText, const QString& startPath);

// Several existing files. The dialog starts in the folder of the start path;
// when a start path is given and its folder does not exist, no dialog is
// shown and the list is empty.
QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const FileTypeList& types,
                             const QString& startPath);

// A file name to save under. A start path that is an existing folder opens
// there with no name; otherwise its file name is offered in its folder.
// The first type is preselected; the chosen one is stored in the filter, and
// a name typed without a suffix gets that type's extension, made unique
// (UniqueFileName). The filter may be null.
QString GetSaveFileName(QWidget* parent, const QString& caption, IFileFilter* filter, const QString& startPath);

// The path with ".extension" added when it has no suffix yet, numbered
// "path(1).ext", "path(2).ext", ... past existing files. The path comes back
// unchanged when it or the extension is empty or it already has a suffix.
QString UniqueFileName(const QString& path, const QString& extension);

// Opens the system's file browser on the folder, or on the folder that holds
// the file; true when the browser could be started. The path goes to the
// desktop as a file URL, never into a command line.
bool ShowInExplorer(const QString& path);

} // namespace FileDialogs
