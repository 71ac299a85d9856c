#include "Sources/Utils/FileDialogs/FileDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QTreeView>
#include <QUrl>

namespace FileDialogs {

namespace {

// An absolute folder without a trailing separator, in the platform's own
// separators.
QString CleanFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool IsExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& startFolder)
{
    QFileDialog dialog(parent, caption, CleanFolder(startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QStringList GetExistingDirectories(QWidget* parent, const QString& caption, const QString& startFolder)
{
    QFileDialog dialog(parent, caption);
    // The platforms' own dialogs pick one folder at most; Qt's dialog picks
    // several once its views allow a multiple selection.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (IsExistingFolder(startFolder))
        dialog.setDirectory(CleanFolder(startFolder));
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("listView")))
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();

    QStringList folders;
    for (const QString& chosen : dialog.selectedFiles()) {
        if (IsExistingFolder(chosen))
            folders << chosen;
    }
    return folders;
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filterText, const QString& startPath)
{
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(filterText);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!startPath.isEmpty()) {
        const QFileInfo start(startPath);
        dialog.setDirectory(CleanFolder(start.isFile() ? start.absolutePath() : start.absoluteFilePath()));
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const FileTypeList& types,
                             const QString& startPath)
{
    const QString startFolder = CleanFolder(QFileInfo(startPath).absolutePath());
    if (!startFolder.isEmpty() && !IsExistingFolder(startFolder))
        return QStringList();

    QFileDialog dialog(parent);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = QtNameFilters(types);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();

    QStringList files;
    for (const QString& chosen : dialog.selectedFiles()) {
        if (!chosen.isEmpty())
            files << chosen;
    }
    return files;
}

QString GetSaveFileName(QWidget* parent, const QString& caption, IFileFilter* filter, const QString& startPath)
{
    QString defaultName;
    QString startFolder = startPath;
    const QFileInfo start(startPath);
    if (!IsExistingFolder(startPath)) {
        defaultName = start.fileName();
        if (!defaultName.isEmpty())
            startFolder = start.absolutePath();
    }

    QFileDialog dialog(parent, caption, CleanFolder(startFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = filter ? QtNameFilters(filter->ToFilterString()) : QStringList();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The first type, whatever was chosen in the last dialog.
        dialog.selectNameFilter(filters.first());
    }
    if (!defaultName.isEmpty())
        dialog.selectFile(defaultName);

    QString chosen;
    if (dialog.exec() == QDialog::Accepted) {
        chosen = dialog.selectedFiles().value(0);
        if (filter)
            filter->SetSelectedIndex(qMax(0, filters.indexOf(dialog.selectedNameFilter())));
    }
    return filter ? UniqueFileName(chosen, filter->SelectedExtension()) : chosen;
}

QString UniqueFileName(const QString& path, const QString& extension)
{
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // Every part goes in with one arg() call, so a "%1" inside the path stays
    // as it is.
    QString candidate = QStringLiteral("%1.%2").arg(path, extension);
    for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        candidate = QStringLiteral("%1(%2).%3").arg(path, QString::number(counter), extension);
    return candidate;
}

bool ShowInExplorer(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace FileDialogs
