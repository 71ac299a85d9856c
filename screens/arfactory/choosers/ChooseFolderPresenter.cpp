#include "screens/arfactory/choosers/ChooseFolderPresenter.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/arfactory/choosers/ChooseFolderDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString ChooseFolderTitle()
{
    return QCoreApplication::translate("ChooseFolder", "#ChooseRemoveBGPath");
}

} // namespace

QString PlatformFolderForm(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    // cleanPath drops the trailing "/" and keeps the root.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

ChooseFolderViewDelegate::ChooseFolderViewDelegate(ChooseFolderPresenter* presenter)
    : m_presenter(presenter)
{
}

void ChooseFolderViewDelegate::OnBrowse()
{
    if (m_presenter)
        m_presenter->Browse();
}

ChooseFolderPresenter::ChooseFolderPresenter(QWidget* parent)
    : m_delegate(std::make_shared<ChooseFolderViewDelegate>(this))
    , m_dialog(std::make_unique<ChooseFolderDialog>(m_delegate, parent))
{
}

ChooseFolderPresenter::~ChooseFolderPresenter()
{
    // The dialog first, so nothing can reach the delegate while it goes.
    m_dialog.reset();
    m_delegate.reset();
}

void ChooseFolderPresenter::Browse()
{
    const QString start = m_dialog->GetPath();
    const QString chosen = FileDialogs::GetExistingDirectory(m_dialog.get(), ChooseFolderTitle(), start);
    if (!chosen.isEmpty())
        m_dialog->SetPath(PlatformFolderForm(chosen));
}

bool ChooseFolderPresenter::Run()
{
    // The path registry's keys use "\" separators, but the field shows and
    // the setting keeps the folder as this platform writes it: in the "\"
    // form no folder would ever be found.
    const QString current = PlatformFolderForm(DataPaths::RemoveBgDir());
    m_dialog->SetPath(current);
    m_dialog->SetTitle(ChooseFolderTitle());
    const bool accepted = m_dialog->exec() == QDialog::Accepted;
    const QString typed = m_dialog->GetPath();
    if (!accepted)
        return false;
    if (typed.isEmpty() || !QFileInfo(typed).isDir() || DataPaths::IsSameFile(typed, current))
        return true;
    const QString chosen = PlatformFolderForm(typed);
    PathRegistry& registry = ExportSettingsRegistry();
    registry.UnRegisterPath(current);
    registry.RegisterPath(chosen);
    UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), chosen);
    return true;
}
