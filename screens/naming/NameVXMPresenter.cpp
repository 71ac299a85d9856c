/*
 * Runs the name dialog and turns the entered name into a path, a renamed file or just a checked
 * name. A save goes through the delegate to TryAccept, which asks the interactor to check the
 * name, build the path and touch the disk. Errors are shown in a message box and leave the attempt
 * unaccepted. The current path, the folder and the two result flags carry the outcome from one
 * attempt to the next.
 */
#include "screens/naming/NameVXMPresenter.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <QDir>
#include <QFileInfo>

bool NameVXMViewDelegate::OnSave()
{
    return m_presenter && m_presenter->TryAccept(m_presenter->GetName());
}

// The interactor is moved out of the caller's pointer, which is empty afterwards.
NameVXMPresenter::NameVXMPresenter(std::unique_ptr<INameInteractor>& interactor, const QString& path,
                                   bool renameMode, QWidget* parent)
    : m_interactor(std::move(interactor))
    , m_delegate(std::make_shared<NameVXMViewDelegate>(this))
    , m_view(std::make_unique<NameVXMView>(m_delegate, parent))
    , m_renameMode(renameMode)
{
    const QFileInfo info(path);
    // Only an existing file proposes a name, in lower case and without its last suffix:
    // "Head.A.vxm" gives "head.a".
    if (!path.isEmpty() && info.isFile())
        m_view->SetName(info.completeBaseName().toLower());
    m_view->SetMode(renameMode);
    if (path.isEmpty())
        return;
    if (info.isDir()) {
        m_folder = path;
        m_currentPath = info.absoluteFilePath();
    } else {
        // A path that does not exist yet is taken as a file, as one that does.
        m_currentPath = path;
        m_folder = info.absolutePath();
    }
    m_folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The closing slash matters to MakeFilePath, which would otherwise take the last folder for a
    // file name and use its parent.
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

NameVXMPresenter::~NameVXMPresenter()
{
    // The view goes first; its weak reference then finds no delegate.
    m_view.reset();
    m_delegate.reset();
}

bool NameVXMPresenter::Exec()
{
    return m_view->exec() == QDialog::Accepted;
}

QString NameVXMPresenter::GetName() const
{
    return m_view->GetName();
}

int NameVXMPresenter::AskOverwrite()
{
    // While the view is hidden, the question is attached to the view's own parent instead.
    QWidget* parent = m_view->isVisible() ? m_view.get() : m_view->parentWidget();
    VexaMessageBoxYesNoCancel box(TranslatorMessage::Tr(QStringLiteral("#OverwriteFileQuestion")), parent);
    return ExecMessageBoxButton(&box);
}

// True means the attempt is finished, not that a file was chosen: a cancelled overwrite question
// also returns true, but with an empty current path. The flags are reset first so that nothing
// remains from an earlier attempt.
bool NameVXMPresenter::TryAccept(const QString& name)
{
    m_sameFile = false;
    m_createdNewFile = false;
    QString error;
    QString newPath;
    if (!m_interactor || !m_interactor->IsValidName(name))
        error = TranslatorMessage::Tr(QStringLiteral("#VexaBrowserWrongName"));
    // In this mode a valid name is enough; no path is built and the disk is not touched.
    if (error.isEmpty() && m_nameOnly)
        return true;
    if (error.isEmpty()) {
        newPath = m_interactor->MakeFilePath(name, m_folder);
        // The rule keeps separators out of names; this keeps the promise
        // whatever an interactor makes of the name.
        if (!naming::LiesInFolder(newPath, m_folder))
            error = TranslatorMessage::Tr(QStringLiteral("#VexaBrowserWrongName"));
    }
    if (error.isEmpty()) {
        if (m_renameMode) {
            // Keeping the old name counts as success here, since RenameFile would refuse the
            // existing target.
            if (naming::IsSameFilePath(newPath, m_currentPath)) {
                m_sameFile = true;
                return true;
            }
            error = m_interactor->RenameFile(m_currentPath, newPath);
        } else {
            // Read before CheckTarget, which may create the file and so change the answer.
            const bool existed = QFileInfo::exists(newPath);
            if (existed && QFileInfo(newPath).isFile()) {
                m_sameFile = naming::IsSameFilePath(newPath, m_currentPath);
                const int answer = AskOverwrite();
                if (answer == MessageBoxCancel) {
                    m_currentPath.clear();
                    return true;
                }
                // Anything but yes keeps the current path and rejects this attempt, so another
                // name can be tried.
                if (answer != MessageBoxYes)
                    return false;
            }
            error = m_interactor->CheckTarget(newPath, m_currentPath);
            // True only for a file that was missing before and is there after a check without
            // error; an overwritten file gives false.
            m_createdNewFile = error.isEmpty() && !existed && QFileInfo::exists(newPath);
        }
    }
    if (!error.isEmpty()) {
        VexaMessageBox box(QString(), error);
        ExecMessageBox(&box);
        return false;
    }
    m_currentPath = newPath;
    return true;
}

// Mode 0 renames and mode 1 saves; any other mode gives no presenter.
std::unique_ptr<NameVXMPresenter> CreateNamePresenter(bool meshKind, int mode, const QString& proposedPath)
{
    if (mode != 0 && mode != 1)
        return nullptr;
    std::unique_ptr<INameInteractor> interactor;
    if (meshKind)
        interactor = std::make_unique<NameMeshInteractor>();
    else
        interactor = std::make_unique<NameVXMInteractor>();
    return std::make_unique<NameVXMPresenter>(interactor, proposedPath, mode == 0);
}

std::pair<QString, bool> AskSaveName(bool meshKind, const QString& path)
{
    auto presenter = CreateNamePresenter(meshKind, 1, path);
    if (!presenter)
        return {QString(), false};
    presenter->SetNameOnly(true);
    const QString name = presenter->Exec() ? presenter->GetName() : QString();
    // An empty name counts as not answered, so the flag is true only together with a usable name.
    return {name, !name.isEmpty()};
}
