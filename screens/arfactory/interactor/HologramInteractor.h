#pragma once

#include "formats/session/photo/ARSessionData.h"
#include "screens/arfactory/checks/InputFilesCheckResult.h"
#include "screens/arfactory/interactor/IHologramInteractorDelegate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IInputFilesChecker;
class MaskImporter;
struct MaskImporterParams;

namespace orbsession {
class Photo3DSessionHandler;
}
namespace vimage {
class IImageArray;
class IImageFolderWriter;
class IImageZipPacker;
} // namespace vimage

// The model side of every AR factory step: exports the session's masked
// frames as numbered PNG images (a folder or one ZIP file), checks the
// operator's edited input against the session, imports it as masks, keeps
// the shared AR record in step with the session and commits masks and
// attributes into it. Long jobs run on the worker thread of the object
// doing them; the delegate hears of them there. Called on the GUI thread;
// destruction waits for a running job.
class HologramInteractor
{
public:
    enum ImportErrorCode : int
    {
        Other = 0,
        InvalidImages = 1,
        InvalidImage = 2,
        InvalidImageSize = 3,
        InvalidMaskBoundary = 4,
        InvalidResultBoundary = 5,
        WriteFailed = 6,
    };
    struct ImportError
    {
        int code = Other;
        uint64_t fileIndex = 0;
        QString fileName; // the failing input's name when known
    };

    explicit HologramInteractor(std::shared_ptr<ARSessionData> arData);
    ~HologramInteractor();
    HologramInteractor(const HologramInteractor&) = delete;
    HologramInteractor& operator=(const HologramInteractor&) = delete;

    void SetDelegate(std::weak_ptr<IHologramInteractorDelegate> delegate);
    void SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session);
    // A session with its temporary folder: every job needs it.
    bool IsReady() const;

    // Both return at once; OnFinishExport tells the outcome. The archive
    // replaces an existing target only once it is complete.
    bool ExportFramesToZip(const QString& target);
    bool ExportFramesToFolder(const QString& folder);

    bool CheckInputZip(const QString& zipPath);
    bool CheckInputFiles(const QStringList& files);
    InputFilesCheckResult GetInputCheckResult() const { return m_checkResult; }
    bool ImportMasksFromInput();
    bool ImportMasks(std::shared_ptr<vimage::IImageArray> masks);
    ImportError GetImportError() const { return m_importError; }

    void ClearMasks();
    void SetUseMasks(bool use);
    bool HasMasks() const;
    bool HasUserMasks() const;
    bool UsesSourceMasks() const;
    void CommitMasks();

    void UpdateARSettings(double firstDimension, double secondDimension, double scaling, bool placeable,
                          bool autoRotation, double autoRotationTime);
    // The other real-world side from the masks' boundary; -1 when it
    // cannot be computed.
    double ComputeOtherDimension(double value) const;
    double GetWidth() const;
    double GetHeight() const;
    double GetScaling() const;
    bool IsPlaceable() const;
    bool IsAutoRotation() const;
    double GetAutoRotationTime() const;

    bool GetSessionImages(bool processed, std::shared_ptr<vimage::IImageArray>& out) const;
    int GetFrameCount() const;
    // The session file's name without its folder and last extension.
    QString GetBaseName(const QString& fallback) const;
    bool IsVideoFlagClear() const;

    // The name prefix of exported frames and the digits of their numbers.
    static QString ExportPrefix(const QString& baseName);
    static int ExportDigits(size_t count);

private:
    bool RunInputCheck();
    std::shared_ptr<MaskImporterParams> MakeMaskImporterParams() const;
    bool StartMaskImport();
    void OnMasksImported(int type, uint64_t index, const std::array<int32_t, 4>& boundary,
                         std::shared_ptr<vimage::IImageContainer> container);
    std::shared_ptr<IHologramInteractorDelegate> Delegate() const;
    // Tells the delegate, from whichever thread the job reports on.
    void Tell(const std::function<void(IHologramInteractorDelegate&)>& call) const;

    // Members go in reverse order: jobs (which join their threads) before
    // the session and the delegate they report to.
    std::weak_ptr<IHologramInteractorDelegate> m_delegate;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::unique_ptr<vimage::IImageZipPacker> m_zipPacker;
    std::unique_ptr<vimage::IImageFolderWriter> m_folderWriter;
    std::shared_ptr<ARSessionData> m_arData;
    ImportError m_importError;
    std::unique_ptr<MaskImporter> m_maskImporter;
    QString m_zipTarget;
    std::shared_ptr<IInputFilesChecker> m_inputChecker;
    InputFilesCheckResult m_checkResult;
    int m_inputKind = 0; // 0 a list of files, 1 one ZIP archive
    QString m_inputZipPath;
    QStringList m_inputFiles;
};

std::vector<std::string> ToStdStringVector(const QStringList& list);
