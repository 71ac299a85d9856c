#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"

#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const QString kExportFolderKey = QStringLiteral("ARFactoryExportFolder");
const QString kImportFolderKey = QStringLiteral("ARFactoryImportFolder");
const QString kUnitKey = QStringLiteral("ARFactoryUnit");

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

// The failing image: its name when known, else its number.
QString ImageOf(const HologramInteractor::ImportError& error)
{
    return error.fileName.isEmpty() ? QString::number(error.fileIndex) : error.fileName;
}

} // namespace

ARFactoryPresenterBase::ARFactoryPresenterBase()
{
    // Queued: the factory (and this presenter with it) goes only after the
    // closing view has returned to the event loop.
    connect(
        this, &ARFactoryPresenterBase::SignalARFactoryClosed, this,
        [this] {
            if (m_closed)
                m_closed();
        },
        Qt::QueuedConnection);
}

ARFactoryPresenterBase::~ARFactoryPresenterBase() = default;

void ARFactoryPresenterBase::OnImportDone(bool /*ok*/) {}

void ARFactoryPresenterBase::Init(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                  std::shared_ptr<ARSessionData> sessionData)
{
    m_interactor.reset();
    m_interactor = std::make_unique<HologramInteractor>(std::move(sessionData));
    m_interactor->SetSession(std::move(session));
}

void ARFactoryPresenterBase::InvokeNext()
{
    if (m_next)
        m_next();
}

void ARFactoryPresenterBase::InvokeBack()
{
    if (m_back)
        m_back();
}

void ARFactoryPresenterBase::NotifyClosed()
{
    emit SignalARFactoryClosed();
}

void ARFactoryPresenterBase::ShowView()
{
    StepView()->Open();
}

void ARFactoryPresenterBase::HideView()
{
    StepView()->Hide();
}

QString ARFactoryPresenterBase::DefaultExportZipPath() const
{
    const QString baseName = m_interactor ? m_interactor->GetBaseName(QString()) : QString();
    const QString fileName = baseName.isEmpty() ? QStringLiteral("Model.zip") : baseName + QStringLiteral(".zip");
    const QString folder = ExportFolder();
    return folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
}

void ARFactoryPresenterBase::ExportZip()
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Zip Files"), {QStringLiteral("zip")});
    const QString path
        = FileDialogs::GetSaveFileName(StepView()->Widget(), Tr("#ChooseZIPPath"), filter.get(), DefaultExportZipPath());
    if (path.isEmpty())
        return;
    if (!m_interactor || !m_interactor->ExportFramesToZip(path)) {
        OnExportDone(false);
        return;
    }
    StepView()->SetViewEnabled(false);
    ShowProgressPlate(VexaPhrases::Exporting(), VexaPhrases::Completed().toLower());
    SetExportFolder(FileInfo::DirPath(path));
}

void ARFactoryPresenterBase::OnExportDone(bool ok)
{
    HideProgressPlate();
    ShowMessage(Tr(ok ? "#ExportPngsSucceeded" : "#ExportPngsFailed"));
    StepView()->SetViewEnabled(true);
}

void ARFactoryPresenterBase::OnInputFilesCheckDone(bool ok)
{
    if (!ok || !m_interactor) {
        OnImportDone(false);
        return;
    }
    const InputFilesCheckResult result = m_interactor->GetInputCheckResult();
    if (result.code == InputFilesCheckResult::kExtraFiles)
        ShowMessage(CheckResultText(result));
    if (!m_interactor->ImportMasksFromInput())
        OnImportDone(false);
}

void ARFactoryPresenterBase::OpenHowToEditPngLink()
{
    QDesktopServices::openUrl(QUrl(LinksTable::Instance()->HowToEditPNG()));
}

QString ARFactoryPresenterBase::ImportResultText(bool ok) const
{
    if (ok)
        return Tr("#ImportPngsSucceeded");
    QString reason;
    if (m_interactor) {
        const InputFilesCheckResult check = m_interactor->GetInputCheckResult();
        reason = check.IsUsable() ? MaskImportErrorText(m_interactor->GetImportError()) : CheckResultText(check);
    }
    return Tr("#ImportPngsFailed").arg(reason, 0, QLatin1Char(' '));
}

QString ARFactoryPresenterBase::CheckResultText(const InputFilesCheckResult& result)
{
    switch (result.code) {
    case InputFilesCheckResult::kComplete:
        return QString();
    case InputFilesCheckResult::kExtraFiles: {
        QString text = Tr("#ARExtraImagesList");
        for (const std::string& name : result.extraFiles)
            text += QLatin1Char('\n') + QString::fromStdString(name);
        return text;
    }
    case InputFilesCheckResult::kNoImages:
        return Tr("#ARInvalidImages");
    case InputFilesCheckResult::kArchiveFailed:
        return Tr("#FailedToOpenArchive");
    case InputFilesCheckResult::kMissingFile:
        return Tr("#ARInvalidImagesSpecific").arg(QString::fromStdString(result.missingFile));
    default:
        return Tr("#ImportFailedBaseError");
    }
}

QString ARFactoryPresenterBase::MaskImportErrorText(const HologramInteractor::ImportError& error)
{
    switch (error.code) {
    case HologramInteractor::InvalidImages:
        return Tr("#ARInvalidImages");
    case HologramInteractor::InvalidImage:
        return Tr("#ARInvalidImage").arg(ImageOf(error));
    case HologramInteractor::InvalidImageSize:
        return Tr("#InvalidImageSize").arg(ImageOf(error));
    case HologramInteractor::InvalidMaskBoundary:
        return Tr("#ARInvalidMaskBoundary").arg(ImageOf(error));
    case HologramInteractor::InvalidResultBoundary:
        return Tr("#ARInvalidResultBoundary");
    case HologramInteractor::WriteFailed:
        return Tr("#ImportFailedBaseError") + QLatin1Char(' ') + Tr("#TryToFreeDiscSpace");
    default:
        return Tr("#ImportFailedBaseError");
    }
}

QString ARFactoryPresenterBase::ExportFolder()
{
    return UserSettings::Instance()->GetString(kExportFolderKey, QString());
}

void ARFactoryPresenterBase::SetExportFolder(const QString& folder)
{
    UserSettings::Instance()->SetValue(kExportFolderKey, folder);
}

QString ARFactoryPresenterBase::ImportFolder()
{
    return UserSettings::Instance()->GetString(kImportFolderKey, QString());
}

void ARFactoryPresenterBase::SetImportFolder(const QString& folder)
{
    UserSettings::Instance()->SetValue(kImportFolderKey, folder);
}

int ARFactoryPresenterBase::Unit()
{
    return UserSettings::Instance()->GetInt(kUnitKey, 0);
}

void ARFactoryPresenterBase::SetUnit(int unit)
{
    UserSettings::Instance()->SetValue(kUnitKey, unit);
}

void ARFactoryPresenterBase::ShowMessage(const QString& text)
{
    // Set after construction, so the text is never taken for a catalogue
    // key (which would render as rich text).
    VexaMessageBox box{QString()};
    emit box.SignalSetText(text);
    ExecMessageBox(&box);
}
