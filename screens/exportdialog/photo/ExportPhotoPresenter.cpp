/*
 * Runs the photo export dialog from stored settings to a checked record of output files. The
 * constructor fills the view from the interactor; an OK click then travels from the view through
 * the delegate to OnOk. OnOk replaces m_settings with the view's record, derives a file for each
 * angle entry and, for a multiple-angle export, checks folders and existing files. The order
 * matters: the checks read the paths that BuildFiles wrote, and BuildFiles needs the fresh record.
 */
#include "screens/exportdialog/photo/ExportPhotoPresenter.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/exportdialog/photo/ExportPhotoInteractor.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/mainwindow/filenames/ExportFileNames.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsExistingDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

void ExportPhotoViewDelegate::OnOk()
{
    m_presenter->OnOk();
}

// The view receives only a weak pointer, so m_delegate is what keeps the delegate alive for the
// dialog's lifetime.
ExportPhotoPresenter::ExportPhotoPresenter(QWidget* parent)
    : m_delegate(std::make_shared<ExportPhotoViewDelegate>(this))
    , m_view(std::make_unique<ExportPhotoView>(m_delegate, parent))
    , m_interactor(std::make_unique<ExportPhotoInteractor>())
{
    // The stored record only fills the view; ours keeps its defaults until
    // the first OK.
    const ExportPhotoSettings stored = m_interactor->LoadSettings();
    // Comes before SetMultipleAngles, whose layout pass reads the rows and the per-angle checkbox.
    // Loading also hides the reset button, and that pass shows it again where it applies.
    m_view->ApplyAngleSettings(stored);
    m_view->SetMultipleAngles(stored.multipleAngles);
    m_view->SetFitToResize(stored.fitToResize);
    m_view->SetCustomSize(m_interactor->GetCustomSize());
    m_view->SetDimensionsIndex(stored.dimensionsIndex);
}

ExportPhotoPresenter::~ExportPhotoPresenter() = default;

int ExportPhotoPresenter::Exec()
{
    return m_view->exec() == QDialog::Accepted ? 1 : 0;
}

// An angle's own folder is used only when per-angle folders are on and it has one. With default
// "/out" and paths "/a" and "", the photos go to "/a" and "/out"; with the option off, both go to
// "/out".
void ExportPhotoPresenter::BuildFiles()
{
    const QSize size(m_settings.width, m_settings.height);
    for (AngleFolder& entry : m_settings.aspects) {
        QString folder = m_settings.allFoldersSelected && !entry.path.isEmpty() ? entry.path : m_settings.defaultPath;
        folder += QDir::separator();
        // The folder is no part of the name: an unsaved session's photos are
        // named "3DView" as the single photo's proposal is.
        QString file = folder + BuildPhotoFileName(QString(), size, entry.angle);
        EnsureFileSuffix(QStringLiteral("jpg"), file);
        entry.file = file;
    }
}

void ExportPhotoPresenter::OnOk()
{
    // Saved before the checks, so a refused export still keeps the size.
    m_interactor->SaveCustomSize(m_view->GetCustomSize());
    m_settings = m_view->GetSettings();
    BuildFiles();
    // A single photo skips the folder and overwrite checks altogether.
    if (!m_settings.multipleAngles || CheckBeforeExport()) {
        m_view->SetAccepted(true);
        m_settings.accepted = true;
    }
    // Also after a failed check: the dialog comes back with these choices.
    m_interactor->SaveSettings(m_settings);
}

// On each return the view's accepted flag equals the result; the view reads it once the delegate
// call is back.
bool ExportPhotoPresenter::CheckBeforeExport()
{
    m_view->SetAccepted(true);
    const bool usable = m_settings.allFoldersSelected ? CheckFolders() : CheckDefaultFolder();
    if (!usable) {
        m_view->SetAccepted(false);
        VexaMessageBox box(TranslatorMessage::Tr(QStringLiteral("#ExportPhotoCantAccessFolders")) + QLatin1Char(' ')
                           + TranslatorMessage::Tr(QStringLiteral("#ExportPhotoSelectFoldersAgain")));
        ExecMessageBox(&box);
        return false;
    }

    QString question;
    for (const AngleFolder& entry : m_settings.aspects) {
        // Rows without an angle carry -1. BuildFiles gave them a file as well, but it must not
        // raise a question.
        if (entry.angle < 0 || !QFileInfo::exists(entry.file))
            continue;
        question += TranslatorMessage::Tr(QStringLiteral("#ExportPhotoNameWithAngle"))
                        .arg(QFileInfo(entry.file).fileName() + QLatin1Char(' '))
                        .arg(entry.angle)
                    + QLatin1Char('\n');
    }
    // The list doubles as the "found something" flag, so the heading is prepended only after this
    // test.
    if (question.isEmpty()) {
        m_view->SetAccepted(true);
        return true;
    }
    question.prepend(TranslatorMessage::Tr(QStringLiteral("#ExportPhotoDuplicatesInDirectory")) + QLatin1Char('\n'));
    VexaMessageBoxYesNo box(question);
    // Any result other than 1 counts as a refusal to overwrite.
    const bool yes = ExecMessageBox(&box) == 1;
    m_view->SetAccepted(yes);
    return yes;
}

bool ExportPhotoPresenter::CheckDefaultFolder()
{
    m_view->MarkDefaultFolder();
    return IsExistingDirectory(m_settings.defaultPath);
}

bool ExportPhotoPresenter::CheckFolders()
{
    m_view->MarkDefaultFolder();
    const auto& aspects = m_settings.aspects;
    // The default folder matters only if a row with an angle has no folder of its own.
    const bool needsDefault = std::any_of(aspects.begin(), aspects.end(), [](const AngleFolder& entry) {
        return entry.angle >= 0 && entry.path.isEmpty();
    });
    const bool defaultOk = !needsDefault || CheckDefaultFolder();
    // Runs even when the default folder has already failed, so the operator sees all bad folders
    // at once.
    m_view->MarkMissingAngleFolders();
    // A regular file named as an angle's folder would only fail the writes.
    const bool anglesOk = std::all_of(aspects.begin(), aspects.end(), [](const AngleFolder& entry) {
        return entry.angle < 0 || entry.path.isEmpty() || IsExistingDirectory(entry.path);
    });
    return defaultOk && anglesOk;
}
