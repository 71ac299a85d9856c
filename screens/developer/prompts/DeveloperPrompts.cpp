#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QFileDialog>
#include <QInputDialog>

#include <limits>

QString QtDeveloperPrompts::GetText(QWidget* owner, const QString& title, const QString& label, bool* accepted)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, label, QLineEdit::Normal, QString(), &ok);
    if (accepted)
        *accepted = ok;
    return ok ? text : QString();
}

int QtDeveloperPrompts::GetInt(QWidget* owner, const QString& title, const QString& label, int defaultValue)
{
    bool ok = false;
    // The lowest int is left out: the dialog's range is symmetric.
    const int value = QInputDialog::getInt(owner, title, label, defaultValue, -std::numeric_limits<int>::max(),
                                           std::numeric_limits<int>::max(), 1, &ok);
    return ok ? value : defaultValue;
}

QString QtDeveloperPrompts::OpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
}

QString QtDeveloperPrompts::SaveFileName(QWidget* owner, const QString& caption, const QString& folder,
                                         const QString& filter)
{
    return QFileDialog::getSaveFileName(owner, caption, folder, filter);
}

QString QtDeveloperPrompts::ExistingFolder(QWidget* owner, const QString& caption)
{
    return QFileDialog::getExistingDirectory(owner, caption, QString(), QFileDialog::ShowDirsOnly);
}
