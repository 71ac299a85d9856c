/*
 * Shows the AR data stored in a session and runs jobs on its frames: checking an edited archive,
 * exporting the frames and importing masks from an edited archive. The check has its own checker;
 * export and import go through a HologramInteractor made anew for each session. Results come from
 * worker threads and are queued to the dialog, which sets the text and buttons before it emits a
 * finished signal. An import takes two reports: a usable check starts the import itself, and only
 * its success commits the masks.
 */
#include "screens/arfactory/router/ARFactoryDebugDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/arfactory/checks/IInputFilesChecker.h"
#include "screens/arfactory/interactor/HologramInteractor.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

QString Describe(const ARSessionData& ar)
{
    QStringList dimensions;
    for (double value : ar.dimensions)
        dimensions << QString::number(value);
    const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    // Each arg call fills the lowest-numbered place still open, so the calls must stay in the
    // order of the numbers. The stored text is appended afterwards, so a percent sign in it is not
    // taken for a place.
    return QStringLiteral("dimensions: %1\nplaceable: %2\nscaling: %3\nmasks in AR: %4\n"
                          "mask boundary: %5, %6, %7, %8\nauto rotation: %9 (%10 s)")
        .arg(dimensions.isEmpty() ? QStringLiteral("none") : dimensions.join(QStringLiteral(" x ")))
        .arg(yesNo(ar.placeable))
        .arg(ar.scaling)
        .arg(yesNo(ar.useMasksInAR))
        .arg(ar.maskBoundary[0])
        .arg(ar.maskBoundary[1])
        .arg(ar.maskBoundary[2])
        .arg(ar.maskBoundary[3])
        .arg(yesNo(ar.autoRotation))
        .arg(ar.autoRotationTime)
        + QStringLiteral("\nstored as: ") + QString::fromStdString(WriteARSessionDataText(ar));
}

// The file lists carry meaning only for some codes: the missing name is read for kMissingFile
// alone and the unused names for kExtraFiles alone, which still counts as usable.
QString DescribeCheck(const InputFilesCheckResult& result)
{
    switch (result.code) {
    case InputFilesCheckResult::kComplete:
        return QStringLiteral("usable: %1 frames").arg(result.files.size());
    case InputFilesCheckResult::kExtraFiles: {
        QStringList extras;
        for (const std::string& name : result.extraFiles)
            extras << QString::fromStdString(name);
        return QStringLiteral("usable: %1 frames; not used:\n%2").arg(result.files.size()).arg(extras.join('\n'));
    }
    case InputFilesCheckResult::kNoImages:
        return QStringLiteral("no numbered images");
    case InputFilesCheckResult::kArchiveFailed:
        return QStringLiteral("the archive cannot be opened");
    case InputFilesCheckResult::kMissingFile:
        return QStringLiteral("missing frame: %1").arg(QString::fromStdString(result.missingFile));
    default:
        return QStringLiteral("not checked");
    }
}

// Passed as a plain int through the queue and matched again in OnInteractorReport; a new kind
// needs a case there.
enum Report
{
    kExported,
    kChecked,
    kImported,
};

// The interactor's reports come on its workers' threads: they reach the
// dialog through its event queue, and are dropped with the dialog.
class DebugDialogDelegate : public IHologramInteractorDelegate
{
public:
    explicit DebugDialogDelegate(QObject* dialog, std::function<void(int, bool)> report)
        : m_dialog(dialog)
        , m_report(std::move(report))
    {
    }
    // Progress is dropped; the dialog shows only that a job has started and how it ended.
    void OnExportProgress(int) override {}
    void OnFinishExport(bool ok) override { Post(kExported, ok); }
    void OnImportProgress(int) override {}
    void OnFinishImport(bool ok) override { Post(kImported, ok); }
    void OnFinishCheckInputFiles(bool usable) override { Post(kChecked, usable); }

private:
    void Post(int kind, bool ok)
    {
        // The queued call holds its own copy of the callback and does not touch this object, so it
        // can still run after the delegate has been destroyed.
        auto report = m_report;
        QMetaObject::invokeMethod(m_dialog, [report, kind, ok] { report(kind, ok); }, Qt::QueuedConnection);
    }

    // Not owned. It must be alive whenever Post is called, since it supplies the thread and the
    // event queue.
    QObject* m_dialog;
    std::function<void(int, bool)> m_report;
};

} // namespace

ARFactoryDebugDialog::ARFactoryDebugDialog(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
    , m_checkText(new QPlainTextEdit(this))
    , m_check(new QPushButton(QStringLiteral("Check edited frames..."), this))
    , m_export(new QPushButton(QStringLiteral("Export frames..."), this))
    , m_import(new QPushButton(QStringLiteral("Import edited frames..."), this))
{
    // Made once and reused for every interactor. The callback captures the dialog, and the queued
    // delivery makes it run on the dialog's thread.
    m_delegate = std::make_shared<DebugDialogDelegate>(this, [this](int kind, bool ok) { OnInteractorReport(kind, ok); });
    m_export->setObjectName(QStringLiteral("btnExportFrames"));
    m_import->setObjectName(QStringLiteral("btnImportEditedFrames"));
    connect(m_export, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnExportClicked);
    connect(m_import, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnImportClicked);
    setObjectName(QStringLiteral("ARFactoryDebugDialog"));
    setWindowTitle(QStringLiteral("AR factory"));
    m_text->setReadOnly(true);
    m_checkText->setObjectName(QStringLiteral("txtCheck"));
    m_checkText->setReadOnly(true);
    m_check->setObjectName(QStringLiteral("btnCheckEditedFrames"));
    m_check->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_check, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnCheckClicked);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_check);
    layout->addWidget(m_export);
    layout->addWidget(m_import);
    layout->addWidget(m_checkText);
    layout->addWidget(buttons);
    m_text->setPlainText(QStringLiteral("no session"));
    // There is no interactor yet, so this turns export and import off until SetSession supplies
    // one.
    SetJobButtonsEnabled();
}

// The checker's worker is joined when the checker goes with the dialog.
ARFactoryDebugDialog::~ARFactoryDebugDialog() = default;

// Moves the dialog to another session, or to none. A handler whose GetSession is null is treated
// like no handler: the interactor is gone, the buttons are off and the text says so.
void ARFactoryDebugDialog::SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session)
{
    m_session = session;
    m_check->setEnabled(session && session->GetSession());
    // A fresh interactor per session; replacing one waits for its job.
    m_interactor.reset();
    if (session && session->GetSession()) {
        // The interactor starts with empty AR data of its own; the text below is taken from the
        // session, not from this object.
        m_interactor = std::make_unique<HologramInteractor>(std::make_shared<ARSessionData>());
        m_interactor->SetDelegate(m_delegate);
        m_interactor->SetSession(session);
    }
    SetJobButtonsEnabled();
    if (!session || !session->GetSession()) {
        m_text->setPlainText(QStringLiteral("no session"));
        return;
    }
    m_text->setPlainText(session->HasARSessionData() ? Describe(session->GetARSessionData())
                                                     : QStringLiteral("no AR data"));
}

QString ARFactoryDebugDialog::Text() const
{
    return m_text->toPlainText();
}

// Returns true when the check has started, not when the frames are usable; the outcome arrives
// later with CheckFinished. On false nothing was started and that signal does not follow.
bool ARFactoryDebugDialog::CheckEditedFrames(const QString& archivePath, std::size_t frameCount, const QString& prefix)
{
    m_checker = CreateInputFilesChecker(archivePath.toStdString(), frameCount, prefix.toStdString());
    if (!m_checker) {
        m_checkText->setPlainText(QStringLiteral("no frames to check against"));
        return false;
    }
    // Stays off until ShowCheckResult, so the button cannot replace the checker in the middle of a
    // check.
    m_check->setEnabled(false);
    m_checkText->setPlainText(QStringLiteral("checking..."));
    m_checker->StartCheck([this](const InputFilesCheckResult& result) {
        // The worker's own thread: the text is set on the GUI thread. The
        // dialog outlives the worker (its checker joins it).
        QMetaObject::invokeMethod(this, [this, result] { ShowCheckResult(result); }, Qt::QueuedConnection);
    });
    return true;
}

void ARFactoryDebugDialog::ShowCheckResult(const InputFilesCheckResult& result)
{
    m_checkText->setPlainText(DescribeCheck(result));
    // Evaluated again rather than simply switched on, because the session may have been removed
    // while the check ran. The text and the button are settled before the signal, so a listener
    // can read CheckText at once.
    m_check->setEnabled(m_session && m_session->GetSession());
    emit CheckFinished();
}

QString ARFactoryDebugDialog::CheckText() const
{
    return m_checkText->toPlainText();
}

void ARFactoryDebugDialog::OnCheckClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Edited frames"), QString(),
                                                      QStringLiteral("ZIP archives (*.zip)"));
    // The file dialog returns an empty path when it is cancelled.
    if (path.isEmpty())
        return;
    const auto frames = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
    // A negative count is raised to 0 before the cast, since -1 would turn into a huge unsigned
    // number. Without a cache the count is 0 as well.
    const std::size_t frameCount = frames ? static_cast<std::size_t>(std::max<int64_t>(0, frames->Count())) : 0;
    // The session's name without its folder and its last extension.
    const QString prefix = m_session ? QFileInfo(m_session->GetSessionPath()).completeBaseName() : QString();
    // For a session file named "shoe.v2.abc" the prefix is "shoe.v2".
    CheckEditedFrames(path, frameCount, prefix);
}

// Derives both buttons from the interactor's state instead of switching them on blindly. It runs
// after each finished job and each change of session.
void ARFactoryDebugDialog::SetJobButtonsEnabled()
{
    const bool ready = m_interactor && m_interactor->IsReady();
    m_export->setEnabled(ready);
    m_import->setEnabled(ready);
}

bool ARFactoryDebugDialog::ExportFrames(const QString& zipPath)
{
    // A refused start leaves the buttons as they were and emits no ExportFinished; the caller
    // learns of it only from the return value.
    if (!m_interactor || !m_interactor->ExportFramesToZip(zipPath)) {
        m_checkText->setPlainText(QStringLiteral("the frames cannot be exported"));
        return false;
    }
    m_export->setEnabled(false);
    m_import->setEnabled(false);
    m_checkText->setPlainText(QStringLiteral("exporting..."));
    return true;
}

// Starts the first of two stages, the check of the archive. OnInteractorReport starts the import
// once the check succeeds, so true means only that the check is running, and ImportFinished brings
// the outcome.
bool ARFactoryDebugDialog::ImportEditedFrames(const QString& zipPath)
{
    if (!m_interactor || !m_interactor->CheckInputZip(zipPath)) {
        m_checkText->setPlainText(QStringLiteral("no frames to check against"));
        return false;
    }
    // Both buttons stay off through the check and the import; OnInteractorReport turns them back
    // on when either stage ends the job.
    m_export->setEnabled(false);
    m_import->setEnabled(false);
    m_checkText->setPlainText(QStringLiteral("checking..."));
    return true;
}

void ARFactoryDebugDialog::OnInteractorReport(int kind, bool ok)
{
    // A queued report can arrive after SetSession has removed the interactor. There is nothing
    // left to read results from, so it is ignored.
    if (!m_interactor)
        return;
    switch (kind) {
    case kExported:
        m_checkText->setPlainText(ok ? QStringLiteral("exported") : QStringLiteral("the export failed"));
        SetJobButtonsEnabled();
        emit ExportFinished(ok);
        return;
    case kChecked:
        // The import is attempted only after a usable check. When it starts, the method returns
        // without a signal and with the buttons still off, because the job goes on until
        // kImported.
        if (ok && m_interactor->ImportMasksFromInput()) {
            m_checkText->setPlainText(QStringLiteral("importing..."));
            return;
        }
        // With ok true the archive was usable but the import refused to start; with ok false the
        // check result names the reason, such as a missing frame.
        m_checkText->setPlainText(ok ? QStringLiteral("the import cannot start")
                                     : DescribeCheck(m_interactor->GetInputCheckResult()));
        SetJobButtonsEnabled();
        emit ImportFinished(false);
        return;
    case kImported:
        if (ok) {
            // Committing is a separate step, taken only after a successful import; after a failed
            // one the dialog commits nothing and shows the error's code and file name.
            m_interactor->CommitMasks();
            m_checkText->setPlainText(QStringLiteral("masks imported"));
        } else {
            const auto error = m_interactor->GetImportError();
            m_checkText->setPlainText(QStringLiteral("the import failed (%1) at %2").arg(error.code).arg(error.fileName));
        }
        SetJobButtonsEnabled();
        emit ImportFinished(ok);
        return;
    default:
        return;
    }
}

void ARFactoryDebugDialog::OnExportClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export frames"), QString(),
                                                      QStringLiteral("ZIP archives (*.zip)"));
    // A cancelled dialog gives an empty path, and then no export starts.
    if (!path.isEmpty())
        ExportFrames(path);
}

void ARFactoryDebugDialog::OnImportClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Edited frames"), QString(),
                                                      QStringLiteral("ZIP archives (*.zip)"));
    if (!path.isEmpty())
        ImportEditedFrames(path);
}
