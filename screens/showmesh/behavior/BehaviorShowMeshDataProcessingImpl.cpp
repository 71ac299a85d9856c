/*
 * Turns an opened mesh result into its outputs: an automatically saved session file, a packed
 * buffer for the cloud export or upload, and the files of a VIVE export. The outputs draw on what
 * the concrete kind supplies through its virtual methods, such as the session path, the texture
 * quality and the buffer itself. Names, progress, preview and cloud access come from the owning
 * BehaviorShowMeshImpl, so SetOwner must come before any export. The upload builds its buffer as a
 * task on the runner and goes on in OnBinaryBufferReady, while the other exports build theirs
 * within the call.
 */
#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"

#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "formats/session/file/VexaSessionFile.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

const char* const kNoBuffer = "Couldn't create binary file.";
// Lists, one a line, the files the last VIVE export wrote into its folder.
const char* const kViveManifest = ".vive-export-files";

// One source shared by every instance. It is created empty on first use, and an empty source means
// that uploads carry no camera data.
BehaviorShowMeshDataProcessingImpl::CameraStateSource& CameraSource()
{
    static BehaviorShowMeshDataProcessingImpl::CameraStateSource source;
    return source;
}

// The plate stays up while a buffer is built on the GUI thread; pending
// events run first so that it is painted before the work starts.
class BufferProgressPlate
{
public:
    BufferProgressPlate()
    {
        ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());
        // User input is left out, so a second click cannot start another export from inside this
        // constructor.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~BufferProgressPlate() { HideProgressPlate(); }
    BufferProgressPlate(const BufferProgressPlate&) = delete;
    BufferProgressPlate& operator=(const BufferProgressPlate&) = delete;
};

// The cast folds both bounds into one comparison: -1, the cancelled choice, becomes 4294967295 and
// is refused like 101, while 0 and 100 pass.
bool QualityInRange(int quality)
{
    return static_cast<unsigned>(quality) <= 100u;
}

// Joins a file name to a folder and gives an empty string when ContainedPath refuses the pair, so
// callers must test for empty before they touch the disk.
QString ContainedFile(const QString& folder, const QString& name)
{
    std::string path;
    if (!vpath::ContainedPath(folder.toStdString(), name.toStdString(), path))
        return {};
    return QString::fromStdString(path);
}

} // namespace

BehaviorShowMeshDataProcessingImpl::BehaviorShowMeshDataProcessingImpl()
    : m_taskRunner(vexathread::TaskRunner::Create())
{
}

BehaviorShowMeshDataProcessingImpl::~BehaviorShowMeshDataProcessingImpl()
{
    // Sharing must not reach a result that is being destroyed.
    ShowMeshAndShareInteraction::Instance().ForgetResult(this);
    // The running task is waited for and the runner destroyed before the mesh reference is
    // released, so no task of this runner is left that could use the mesh.
    vexathread::WaitTask(m_taskRunner.get());
    vexathread::DestroyTask(m_taskRunner);
    m_texturedMesh.reset();
}

void BehaviorShowMeshDataProcessingImpl::WaitForTask()
{
    vexathread::WaitTask(m_taskRunner.get());
}

// An owner of another class, or null, leaves m_owner null; the export and upload entry points test
// for that and then do nothing.
void BehaviorShowMeshDataProcessingImpl::SetOwner(IBehaviorShowMesh* owner)
{
    m_owner = dynamic_cast<BehaviorShowMeshImpl*>(owner);
}

// Arms one automatic save for this opening. The unique connection keeps a repeated call from
// saving twice.
void BehaviorShowMeshDataProcessingImpl::OnNewResult()
{
    connect(this, &BehaviorShowMeshDataProcessingImpl::SignalAfterOpenMesh, this,
            &BehaviorShowMeshDataProcessingImpl::AutoSave, Qt::UniqueConnection);
}

// A reopened session is armed like a fresh one, so with the setting on it too is saved to a new
// file.
void BehaviorShowMeshDataProcessingImpl::OnLoadedResult()
{
    OnNewResult();
}

void BehaviorShowMeshDataProcessingImpl::Prepare()
{
    // The sharing side keeps this object as its current result until another replaces it or the
    // destructor calls ForgetResult.
    ShowMeshAndShareInteraction::Instance().SetCurrentResult(this);
}

void BehaviorShowMeshDataProcessingImpl::AfterOpen()
{
    // Emitted on this object's own thread, the signal runs AutoSave directly, so the save is over
    // before the disconnect. A further AfterOpen saves nothing until OnNewResult arms it again.
    emit SignalAfterOpenMesh();
    disconnect(this, &BehaviorShowMeshDataProcessingImpl::SignalAfterOpenMesh, this,
               &BehaviorShowMeshDataProcessingImpl::AutoSave);
}

void BehaviorShowMeshDataProcessingImpl::AutoSave()
{
    if (!Settings::General().AutoSaveSession)
        return;
    std::unique_ptr<IVexaSessionFile> file = CreateSessionFile();
    if (!file)
        return;
    // A name taken in the same second gets a number, so no save replaces
    // another.
    const QString stem = DataPaths::Scans(QStringLiteral("autoSavedSession_") + TimestampName(QStringLiteral("_")));
    QString path = stem + QStringLiteral(".vxm");
    // Numbering starts at 2: if stem.vxm exists the next try is stem_2.vxm, then stem_3.vxm, until
    // a free name is found.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = stem + QLatin1Char('_') + QString::number(number) + QStringLiteral(".vxm");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!file->Create(path, GetSessionFileKind()))
        return;
    SaveSession(file.get());
    file->Close();
}

std::unique_ptr<BinaryBuffer> BehaviorShowMeshDataProcessingImpl::CreateDefaultBinaryBuffer()
{
    if (!m_owner)
        return nullptr;
    // A session without a path makes MakeExportName ask for a name; an empty answer ends here,
    // before any plate is shown.
    const QString exportName = m_owner->MakeExportName(GetSessionPath(), ExportOptions::kObj);
    if (exportName.isEmpty())
        return nullptr;
    const BufferProgressPlate plate;
    return CreateBinaryBuffer(BehaviorShowMeshImpl::MakeFileName(exportName), 2048, false, GetTextureQuality());
}

void BehaviorShowMeshDataProcessingImpl::ExportWithOptions(std::shared_ptr<ExportOptions> options)
{
    if (!m_owner || !options)
        return;
    const QString exportName = m_owner->MakeExportName(GetSessionPath());
    // Recorded before the buffer is built because OnExportFinished later reads it back as the
    // target of the download.
    m_owner->SetExportPath(exportName);
    const int quality = GetTextureQuality();
    if (exportName.isEmpty() || !QualityInRange(quality))
        return;
    std::unique_ptr<BinaryBuffer> buffer;
    {
        const BufferProgressPlate plate;
        buffer = CreateBinaryBuffer(exportName, static_cast<uint64_t>(options->GetTextureSize()), options->GetFitInTextureSize(),
                                    quality);
    }
    if (!buffer) {
        LogTranslatedError(QString::fromLatin1(kNoBuffer));
        return;
    }
    QImage preview;
    m_owner->GrabImage(preview);
    CloudManager* cloud = m_owner->GetCloudManager();
    if (!cloud)
        return;
    cloud->SetUserInfo(RegService::Instance().GetCurrentUser());
    cloud->ExportTo3D(&buffer->package, &preview, m_owner->GetExportFormat());
    // The user is fetched again after the export was handed over, and the refresh is skipped when
    // nobody is signed in.
    if (const SharedUserInfo user = RegService::Instance().GetCurrentUser())
        RegService::Instance().RefreshUserQuietly(user);
}

void BehaviorShowMeshDataProcessingImpl::UploadModel(const QString& givenName)
{
    if (!m_owner)
        return;
    QString name = givenName.isEmpty() ? GetSessionPath() : givenName;
    // A package without a name cannot be told from another in the cloud.
    // Its file keeps the untitled name in Latin letters; the title the
    // upload proposes is in the program's language.
    QString title = name;
    // MakeFileName is empty for an empty path and also for a name such as ".vxm", which has
    // nothing before its first dot.
    if (BehaviorShowMeshImpl::MakeFileName(name).isEmpty()) {
        name = QString::fromLatin1(kUntitledModel);
        title = TranslatorMessage::Tr(QStringLiteral("#UntitledModel"));
    }
    const int quality = GetTextureQuality();
    if (!QualityInRange(quality))
        return;
    m_owner->ShowProgress(QString(), QStringLiteral("Creating binary buffer"));
    const QString bufferName = BehaviorShowMeshImpl::MakeFileName(name);

    // The task gets the file name and the callback the title. For "D:/scans/my bust.vxm" the
    // buffer is named "my_bust", while the title keeps the whole path until OnBinaryBufferReady
    // cuts it to "my bust".
    m_taskRunner->SetTask(&BehaviorShowMeshDataProcessingImpl::BuildBinaryBuffer, this, bufferName, uint64_t(2048), false,
                          quality)
        ->Run(&BehaviorShowMeshDataProcessingImpl::OnBinaryBufferReady, this, title);
}

// The name is taken by value, so the task works on its own copy after UploadModel has returned.
std::shared_ptr<BinaryBuffer> BehaviorShowMeshDataProcessingImpl::BuildBinaryBuffer(QString name, uint64_t textureSize,
                                                                                    bool fitInTextureSize, int quality)
{
    return CreateBinaryBuffer(name, textureSize, fitInTextureSize, quality);
}

void BehaviorShowMeshDataProcessingImpl::OnBinaryBufferReady(std::shared_ptr<BinaryBuffer> buffer, const QString& name)
{
    m_owner->HideProgress();
    // Without a buffer the finish signal is not emitted, so the listener BehaviorShowMeshImpl
    // connected stays; its unique connection keeps the next upload from adding a second one.
    if (!buffer) {
        LogTranslatedError(QString::fromLatin1(kNoBuffer));
        return;
    }
    QImage preview;
    m_owner->GrabImage(preview);
    CloudModelParams attributes;
    attributes.name = QFileInfo(name).baseName();
    attributes.alias = GetSessionSku();
    attributes.backgroundColor = QColor(Qt::white).name().toUpper();
    attributes.modelType = GetUploadKind();
    // The first pair of brackets fetches the stored function and the second calls it; its doubles
    // are narrowed to float in their order.
    if (CameraSource())
        for (double value : CameraSource()())
            attributes.controlsData.append(static_cast<float>(value));
    attributes.previewSize = preview.size();
    if (CloudManager* cloud = m_owner->GetCloudManager()) {
        cloud->SetUserInfo(RegService::Instance().GetCurrentUser());
        // The upload receives its own copies of the package and the preview, since both originals
        // may end when this method returns.
        cloud->Upload3DModel(std::make_unique<ExportedMeshBuffers>(buffer->package),
                             std::make_unique<QImage>(preview), attributes, true);
    }
    // Tells that the buffer stage is over, not that the cloud has the model; the end of the upload
    // is reported by the CloudManager's uploadFinished.
    emit FinishedUploadingBinarySignal();
}

void BehaviorShowMeshDataProcessingImpl::SetCameraStateSource(CameraStateSource source)
{
    CameraSource() = std::move(source);
}

void BehaviorShowMeshDataProcessingImpl::ExportToVive()
{
    if (!m_owner)
        return;
    QString name = GetSessionPath();
    if (name.isEmpty())
        name = BehaviorShowMeshImpl::AskModelName(1, QString());
    if (name.isEmpty())
        return;
    m_owner->ShowProgress(QString(), QStringLiteral("Creating binary buffer"));
    // Built within this call, unlike the upload, so the progress stays up until the result message
    // has been closed.
    std::unique_ptr<BinaryBuffer> buffer =
        CreateBinaryBuffer(BehaviorShowMeshImpl::MakeFileName(name), 2048, false, GetTextureQuality());
    if (!buffer) {
        LogTranslatedError(QString::fromLatin1(kNoBuffer));
        m_owner->HideProgress();
        return;
    }
    const bool written = WriteViveExport(*buffer);
    VexaMessageBox box(QString(), written ? QStringLiteral("Export to VIVE succeeded")
                                          : QStringLiteral("Export to VIVE failed"));
    ExecMessageBox(&box);
    m_owner->HideProgress();
}

bool BehaviorShowMeshDataProcessingImpl::WriteViveExport(const BinaryBuffer& buffer)
{
    const QString folder = DataPaths::ViveModels();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // The stage is a sibling of the target folder, which normally keeps the later renames on one
    // volume. QTemporaryDir deletes it with any leftovers on every return.
    QTemporaryDir stage(folder + QStringLiteral(".new-XXXXXX"));
    if (!stage.isValid())
        return false;

    // Names and data run in parallel: index 0 is the main file and texture n sits at n + 1. With
    // two textures but data for one, index 2 meets a data size of 2 and the export stops before
    // the old files are touched.
    QStringList names{buffer.mainFileName};
    names += buffer.textureNames;
    QList<QByteArray> data{buffer.mainData};
    data += buffer.textureData;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = ContainedFile(stage.path(), names[i]);
        if (path.isEmpty() || i >= data.size() || !WriteBufferToFile(data[i], path))
            return false;
    }

    // Everything is written: only now does the previous export go.
    if (!QDir().mkpath(folder))
        return false;
    QFile manifest(folder + QLatin1Char('/') + QLatin1String(kViveManifest));
    if (manifest.open(QIODevice::ReadOnly)) {
        // At most 1 MiB of the list is read. If the last export wrote a.obj and b.jpg and this one
        // has a.obj and c.jpg, only b.jpg is removed here. Files the list does not name stay.
        for (const QString& previousName : ReadViveManifest(manifest.read(1 << 20))) {
            const QString previous = ContainedFile(folder, previousName);
            if (!previous.isEmpty() && !names.contains(previousName))
                QFile::remove(previous);
        }
        // Closed so that the open handle does not stand in the way when the list is replaced
        // below.
        manifest.close();
    }
    for (const QString& name : names) {
        const QString target = ContainedFile(folder, name);
        // QFile::rename does not overwrite, so an existing target has to go first.
        QFile::remove(target);
        if (!QFile::rename(stage.path() + QLatin1Char('/') + name, target)) {
            LogHub::Log(QStringLiteral("Can't open file for writing: ") + target, false);
            return false;
        }
    }
    // Written last, so the list names the new files only once all of them are in place.
    return WriteBufferToFile(names.join(QLatin1Char('\n')).toUtf8(), manifest.fileName());
}

QStringList BehaviorShowMeshDataProcessingImpl::ReadViveManifest(const QByteArray& bytes)
{
    QStringList names;
    for (const QByteArray& line : bytes.split('\n')) {
        const std::string name = line.trimmed().toStdString();
        // Trimming also drops a carriage return. The list's own name is skipped, so the clean-up
        // cannot delete the list through an entry in it.
        if (vpath::IsPlainName(name) && name != kViveManifest)
            names << QString::fromStdString(name);
    }
    return names;
}

bool BehaviorShowMeshDataProcessingImpl::WriteBufferToFile(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LogHub::Log(QStringLiteral("Can't open file for writing: ") + path, false);
        return false;
    }
    // A short or failed write cancels the file, which makes the commit fail and leads to the same
    // logged return as any other commit error.
    if (file.write(data) != data.size())
        file.cancelWriting();
    if (!SafeCommit(file)) {
        LogHub::Log(QStringLiteral("Can't write buffer to file: ") + path, false);
        return false;
    }
    return true;
}
