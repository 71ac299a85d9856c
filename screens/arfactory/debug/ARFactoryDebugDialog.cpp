#include "screens/arfactory/debug/ARFactoryDebugDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagezip/ImageZipPacker.h"
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "screens/arfactory/debug/RemoveBGDebugDialog.h"
#include "screens/arfactory/debug/RemoveBGDebugTexts.h"
#include "screens/arfactory/interactor/HologramSourceArrays.h"
#include "screens/arfactory/removebg/AccountFetcher.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The export's PNG level: fast, the archive deflates the entries again.
constexpr int kExportPngLevel = 1;
constexpr int kEntryDigits = 8;

int Percent(double fraction)
{
    return static_cast<int>(fraction * 100.0);
}

uint64_t CountOf(const std::shared_ptr<vimage::IImageContainer>& masks)
{
    if (!masks)
        return 0;
    const auto images = masks->GetImages();
    return images ? images->Count() : 0;
}

void ShowMessage(const QString& text)
{
    VexaMessageBox box(text);
    ExecMessageBox(&box);
}

} // namespace

ARFactoryDebugDialog::ARFactoryDebugDialog(QWidget* parent)
    : QDialog(parent)
{
    m_form.SetupUi(this);
    setObjectName(QStringLiteral("ARFactoryDebugDialog"));
    m_form.progressBar->hide();
    UpdateState();
    qRegisterMetaType<MaskImporter::Result>("MaskImporter::Result");

    connect(m_form.btnAssignARAttributes, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnAssignARAttributes);
    connect(m_form.btnRestoreARAttributes, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnRestoreARAttributes);
    connect(m_form.btnRemoveARAttributes, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnRemoveARAttributes);
    connect(m_form.btnRemoveMasks, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnRemoveMasks);
    connect(m_form.btnAssignMasksToSession, &QPushButton::clicked, this,
            &ARFactoryDebugDialog::OnAssignMasksToSession);
    connect(m_form.btnImportPNG, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnImportPNG);
    connect(m_form.btnImportZip, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnImportZip);
    connect(m_form.btnExportPNG, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnExportPNG);
    connect(m_form.btnFetchInfo, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnFetchInfo);
    connect(m_form.btnRemoveBG, &QPushButton::clicked, this, &ARFactoryDebugDialog::OnRemoveBG);

    // Queued: the importer and the packer emit on their own threads, the
    // handlers run on the GUI thread.
    connect(this, &ARFactoryDebugDialog::SignalProgress, this, &ARFactoryDebugDialog::OnProgress,
            Qt::QueuedConnection);
    connect(this, &ARFactoryDebugDialog::SignalCompleteImporting, this, &ARFactoryDebugDialog::OnCompleteImporting,
            Qt::QueuedConnection);
    connect(this, &ARFactoryDebugDialog::SignalCompleteExporting, this, &ARFactoryDebugDialog::OnCompleteExporting,
            Qt::QueuedConnection);
}

ARFactoryDebugDialog::~ARFactoryDebugDialog()
{
    // The workers emit this dialog's signals: they finish while it is
    // whole, and what they post is dropped with it.
    m_importer.reset();
    m_packer.reset();
}

void ARFactoryDebugDialog::SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session)
{
    m_session = std::move(session);
    RestoreARAttributes();
    CountSessionMasks();
    UpdateState();
}

void ARFactoryDebugDialog::UpdateState()
{
    setEnabled(m_session != nullptr);
    if (!m_session)
        return;
    const bool hasAR = m_session->HasARSessionData();
    const bool hasMasks = m_session->HasUserMasks();
    m_form.btnRestoreARAttributes->setEnabled(hasAR);
    m_form.btnRemoveARAttributes->setEnabled(hasAR);
    m_form.btnRemoveMasks->setEnabled(hasMasks);
    m_form.btnAssignMasksToSession->setEnabled(m_importedMasks != nullptr);
    m_form.chkUseMasksInAR->setEnabled(hasMasks);
    if (!hasMasks)
        m_form.chkUseMasksInAR->setChecked(false);

    m_form.lblARAttributes->setText(hasAR ? QStringLiteral("Session has AR attributes")
                                          : QStringLiteral("No AR attributes found in session"));
    m_form.lblSessionMasks->setText(m_sessionMaskCount == 0
                                        ? QStringLiteral("No masks found in session")
                                        : QStringLiteral("Session has %1 mask images").arg(m_sessionMaskCount));
    m_form.lblImportMasks->setText(m_importedMaskCount == 0
                                       ? QStringLiteral("No masks imported yet")
                                       : QStringLiteral("%1 mask has imported").arg(m_importedMaskCount));
    const auto& b = m_boundary;
    m_form.lblBoundary->setText(b[0] < 0 || b[1] < 0 || b[2] < 1 || b[3] < 1
                                    ? QStringLiteral("Boundary: empty")
                                    : QStringLiteral("Boundary: x %1 y %2 width %3 height %4")
                                          .arg(b[0])
                                          .arg(b[1])
                                          .arg(b[2])
                                          .arg(b[3]));
}

void ARFactoryDebugDialog::RestoreARAttributes()
{
    if (!m_session || !m_session->HasARSessionData())
        return;
    const ARSessionData record = m_session->GetARSessionData();
    m_form.chkPlaceable->setChecked(record.placeable);
    m_form.spinScaling->setValue(record.scaling * 100.0);
    QDoubleSpinBox* const sides[] = {m_form.spinWidth, m_form.spinHeight, m_form.spinDepth};
    for (size_t i = 0; i < 3; ++i)
        sides[i]->setValue(i < record.dimensions.size() ? record.dimensions[i] : 0.0);
    m_form.chkUseMasksInAR->setChecked(record.useMasksInAR);
    m_boundary = record.maskBoundary;
}

void ARFactoryDebugDialog::CountSessionMasks()
{
    m_sessionMaskCount = 0;
    if (m_session && m_session->HasUserMasks()) {
        const auto masks = m_session->GetUserMaskImages();
        m_sessionMaskCount = masks ? masks->Count() : 0;
    }
}

void ARFactoryDebugDialog::OnAssignARAttributes()
{
    if (!m_session)
        return;
    ARSessionData record;
    // The sides in order, up to the first one not given.
    for (QDoubleSpinBox* side : {m_form.spinWidth, m_form.spinHeight, m_form.spinDepth}) {
        if (!(side->value() > 0.0))
            break;
        record.dimensions.push_back(side->value());
    }
    record.placeable = m_form.chkPlaceable->isChecked();
    record.scaling = m_form.spinScaling->value() / 100.0;
    record.useMasksInAR = m_form.chkUseMasksInAR->isChecked() && m_form.chkUseMasksInAR->isEnabled();
    record.maskBoundary = m_boundary;
    // The whole record is replaced: a session's auto rotation goes off.
    record.autoRotation = false;
    record.autoRotationTime = -1.0;
    m_session->SetARSessionData(record);
    UpdateState();
}

void ARFactoryDebugDialog::OnRestoreARAttributes()
{
    RestoreARAttributes();
    UpdateState();
}

void ARFactoryDebugDialog::OnRemoveARAttributes()
{
    if (!m_session)
        return;
    m_session->ResetARSessionData();
    UpdateState();
}

void ARFactoryDebugDialog::OnRemoveMasks()
{
    if (!m_session)
        return;
    m_session->ClearUserMasks();
    CountSessionMasks();
    UpdateState();
}

void ARFactoryDebugDialog::OnAssignMasksToSession()
{
    if (!m_session)
        return;
    if (m_importedMasks) {
        m_session->SetUserMasks(m_importedMasks);
        CountSessionMasks();
    }
    UpdateState();
}

bool ARFactoryDebugDialog::PrepareImport(std::shared_ptr<vimage::IImageArray>& frames,
                                         std::shared_ptr<vstreams::IStream>& scratch,
                                         MaskImportSettings& settings) const
{
    if (!m_session || !m_session->GetTempFolder())
        return false;
    const auto engine = VexaImgProc::GetImgProcLib();
    frames = CreatePreviewCacheArray(engine);
    if (!frames || frames->Count() == 0)
        return false;
    const auto first = frames->GetImage(0);
    if (!first)
        return false;
    scratch = m_session->GetTempFolder()->CreateTempFile(std::string(), false);
    const QRectF crop = GetCropRect(*engine);
    settings.frameWidth = first->Width();
    settings.frameHeight = first->Height();
    settings.cropX = crop.x();
    settings.cropY = crop.y();
    settings.cropWidth = crop.width();
    settings.cropHeight = crop.height();
    // The importer turns the masks by the profile's transform: the inverse
    // of the engine's takes the exported frames' turn, flip and shift back
    // onto the unprocessed photos.
    settings.pipeline.profile = BuildProcessingProfileJson(std::string(), BuildFilterSettingsJson(*engine),
                                                           std::string(), BuildInverseTransformJson(*engine),
                                                           std::string());
    return true;
}

bool ARFactoryDebugDialog::ImportFromFiles(const QStringList& files)
{
    std::shared_ptr<vimage::IImageArray> frames;
    std::shared_ptr<vstreams::IStream> scratch;
    MaskImportSettings settings;
    if (files.isEmpty() || !PrepareImport(frames, scratch, settings))
        return false;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    // A previous importer is joined before the new one replaces it.
    m_importer.reset();
    StartImport(CreateMaskImporter(paths, frames, scratch, settings));
    return m_importer != nullptr;
}

bool ARFactoryDebugDialog::ImportFromZip(const QString& zipPath)
{
    std::shared_ptr<vimage::IImageArray> frames;
    std::shared_ptr<vstreams::IStream> scratch;
    MaskImportSettings settings;
    if (zipPath.isEmpty() || !PrepareImport(frames, scratch, settings))
        return false;
    m_importer.reset();
    StartImport(CreateMaskImporter(zipPath.toStdString(), frames, scratch, settings));
    return m_importer != nullptr;
}

void ARFactoryDebugDialog::StartImport(std::unique_ptr<MaskImporter> importer)
{
    m_importer = std::move(importer);
    if (!m_importer) {
        m_form.lblStatus->setText(QStringLiteral("Can't create Mask Importer"));
        m_importedMasks.reset();
        m_importedMaskCount = 0;
        UpdateState();
        return;
    }
    SetBusy(QStringLiteral("Importing..."));
    m_importer->Start([this](double fraction) { emit SignalProgress(Percent(fraction)); },
                      [this](const MaskImporter::Result& result) { emit SignalCompleteImporting(result); });
}

void ARFactoryDebugDialog::SetBusy(const QString& status)
{
    m_form.progressBar->setValue(0);
    m_form.progressBar->show();
    m_form.lblStatus->setText(status);
    setEnabled(false);
}

void ARFactoryDebugDialog::OnImportPNG()
{
    if (!m_session || !m_session->GetTempFolder())
        return;
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, QStringLiteral("Open Mask Image Files"));
    if (!files.isEmpty())
        ImportFromFiles(files);
}

void ARFactoryDebugDialog::OnImportZip()
{
    if (!m_session || !m_session->GetTempFolder())
        return;
    const QString path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open Zip Archive"), QString(),
                                                      QStringLiteral("Zip File (*.zip)"));
    if (!path.isEmpty())
        ImportFromZip(path);
}

void ARFactoryDebugDialog::OnProgress(int percent)
{
    m_form.progressBar->setValue(percent);
}

void ARFactoryDebugDialog::OnCompleteImporting(const MaskImporter::Result& result)
{
    m_form.progressBar->hide();
    m_form.lblStatus->setText(QStringLiteral("Ready"));
    m_importer.reset();
    if (result.type == MaskImporter::Result::kSuccess) {
        m_importedMasks = result.container;
        m_boundary = result.boundary;
        m_importedMaskCount = CountOf(m_importedMasks);
    } else {
        // The boundary keeps its last value.
        m_importedMasks.reset();
        m_importedMaskCount = 0;
        m_form.lblStatus->setText(FormatMaskImportError(result.type, result.index));
    }
    UpdateState();
}

bool ARFactoryDebugDialog::ExportToZip(const QString& zipPath)
{
    if (!m_session || !m_session->GetTempFolder() || zipPath.isEmpty())
        return false;
    HologramSourceFlags flags;
    flags.withFilter = true;
    flags.withMasks = true;
    vimage::ImageZipPackerParams params;
    params.images = BuildSessionImages(m_session, flags);
    params.encoder = vimage::opencv::CreatePngEncoder(kExportPngLevel);
    params.scratch = m_session->GetTempFolder()->CreateTempFile(std::string(), false);
    params.zipPath = zipPath.toStdString();
    params.digits = kEntryDigits;
    params.prefix = "image";
    params.suffix = ".png";
    params.entryOptions = vzip::EntryOptions{true, 9, std::string()};
    params.onProgress = [this](double fraction) { emit SignalProgress(Percent(fraction)); };
    m_packer.reset();
    m_packer = vimage::CreateImageZipPacker(params);
    if (!m_packer) {
        m_form.lblStatus->setText(QStringLiteral("Can't create Zip Packer"));
        return false;
    }
    SetBusy(QStringLiteral("Exporting..."));
    m_packer->RunAsync([this](bool ok) { emit SignalCompleteExporting(ok); });
    return true;
}

void ARFactoryDebugDialog::OnExportPNG()
{
    if (!m_session || !m_session->GetTempFolder())
        return;
    const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Input"), QString(),
                                                      QStringLiteral("Zip Files (*.zip)"));
    if (!path.isEmpty())
        ExportToZip(path);
}

void ARFactoryDebugDialog::OnCompleteExporting(bool success)
{
    m_form.progressBar->hide();
    m_form.lblStatus->setText(QStringLiteral("Ready"));
    m_packer.reset();
    if (!success)
        m_form.lblStatus->setText(QStringLiteral("Unknown error at export"));
    UpdateState();
}

void ARFactoryDebugDialog::OnFetchInfo()
{
    const QString key = m_form.txtApiKey->text();
    if (key.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter your API key."));
        return;
    }
    AccountFetchResult result;
    {
        removeBG::AccountFetcher fetcher;
        result = fetcher.Fetch(key);
    }
    if (IsAccountAnswer(result))
        ShowMessage(QStringLiteral("Your account info:\n") + FormatRemoveBGAccountInfo(result.info));
    else
        ShowMessage(QStringLiteral("Fetching account info failed:\n") + FormatRemoveBGError(result.error));
}

void ARFactoryDebugDialog::OnRemoveBG()
{
    RemoveBGDebugDialog dialog(this);
    dialog.exec();
}
