#pragma once

#include "formats/session/file/VexaSessionFile.h"
#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <QImage>
#include <QMetaObject>
#include <QStringList>

#include <atomic>
#include <future>

// Stand-ins for the parts of the mesh result behaviour that other suites
// build, and the smallest data-processing kind over the real base.
namespace showmeshtest {

// Being inline, this is one list for the whole program even when several sources include the
// header. Entries begin with the part's name, so the order of calls between parts can be read from
// it.
inline QStringList g_calls;

// Stands in for the view part, which lives in its own library: records calls.
class RecordingView : public IBehaviorShowMeshView
{
public:
    void SetOwner(IBehaviorShowMesh*) override { g_calls << "view SetOwner"; }
    void Init(QObject*, QWidget*, QWidget*) override { g_calls << "view Init"; }
    void CreateView() override { g_calls << "view CreateView"; }
    void InitView() override { g_calls << "view InitView"; }
    void UpdateTextureTunePanel() override { g_calls << "view UpdateTextureTunePanel"; }
    void ApplyLight() override { g_calls << "view ApplyLight"; }
    void ApplyWireframe() override { g_calls << "view ApplyWireframe"; }
    void OnMeasurementsToggled() override { g_calls << "view OnMeasurementsToggled"; }
    void ResizeView() override { g_calls << "view ResizeView"; }
    void OnClickTexture() override { g_calls << "view OnClickTexture"; }
    void OnClickSurface() override { g_calls << "view OnClickSurface"; }
    void ResetView() override { g_calls << "view ResetView"; }
    void Retranslate() override { g_calls << "view Retranslate"; }
    void AfterOpen() override { g_calls << "view AfterOpen"; }
    void SetControlsEnabled(bool) override { g_calls << "view SetControlsEnabled"; }
    void CloseSession() override { g_calls << "view CloseSession"; }
    void Reshow() override { g_calls << "view Reshow"; }
    void OnHide() override { g_calls << "view OnHide"; }
    void RefreshView() override { g_calls << "view RefreshView"; }
    // The getters return null and leave no entry in the log, so it holds actions and not queries.
    QObject* GetScreen() override { return nullptr; }
    QWidget* GetParentWidget() override { return nullptr; }
    QWidget* GetForm() override { return nullptr; }
    void ShowSharePanel() override { g_calls << "view ShowSharePanel"; }
    void HideSharePanel() override { g_calls << "view HideSharePanel"; }
    void ApplyMeasurements() override { g_calls << "view ApplyMeasurements"; }
    void HideMeasurements() override { g_calls << "view HideMeasurements"; }
    void OnMeshCreated() override { g_calls << "view OnMeshCreated"; }
    void OnTexturingFinished() override { g_calls << "view OnTexturingFinished"; }
    void ShowProgress(const QString& title, const QString& text) override
    {
        // Title and text are joined by a bar, so "Export" and "Saving" are logged as "view
        // ShowProgress Export|Saving".
        g_calls << "view ShowProgress " + title + "|" + text;
    }
    void ShowProgressMessage(const QString& text) override { g_calls << "view ShowProgressMessage " + text; }
    void HideProgress() override { g_calls << "view HideProgress"; }
    void SetProcessingState(int state) override { g_calls << "view SetProcessingState " + QString::number(state); }
    bool IsSurfaceOnly() override { return false; }
};

class RecordingOptions : public IBehaviorShowMeshOptions
{
public:
    void SetOwner(IBehaviorShowMesh*) override { g_calls << "options SetOwner"; }
    void ShowOptions() override { g_calls << "options ShowOptions"; }
};

// Keeps the path it is given and a format that tests set directly. ExportModel is merely logged,
// and reading or writing the path leaves no entry.
class FixedExport : public IBehaviorShowMeshExport
{
public:
    void SetOwner(IBehaviorShowMesh*) override { g_calls << "export SetOwner"; }
    void ExportModel() override { g_calls << "export ExportModel"; }
    QString GetExportPath() override { return path; }
    void SetExportPath(const QString& p) override { path = p; }
    int GetExportFormat() override { return format; }
    QString path;
    int format = 2;
};

// The smallest data-processing kind: a session path, a fixed buffer and a
// session file whose content is one preview.
class TestKind : public BehaviorShowMeshDataProcessingImpl
{
public:
    bool AsksScanAgain() override { return asksScanAgain; }
    bool HasTexture() override { return hasTexture; }
    // Keeps the options so that a test can tell whether they arrived: applied stays null until the
    // first call.
    void ApplyOptions(std::shared_ptr<ExportOptions> options) override { applied = options; }
    // Answers at once with default options, with no dialog: a directly connected listener runs
    // before this returns.
    void RequestOptions() override { emit OptionsAreReadySignal(std::make_shared<ExportOptions>()); }
    int GetResultKind() override { return 3; }
    bool SetSession(std::shared_ptr<ICurrentSession>) override { return true; }
    bool SaveSession(IVexaSessionFile* file) override
    {
        // Counted before writing, so saves tells how often a save was tried, even if WritePreview
        // then reports failure.
        ++saves;
        QImage preview(4, 4, QImage::Format_RGB32);
        preview.fill(Qt::red);
        return file->WritePreview(preview, false);
    }
    void CloseSession() override { g_calls << "processing CloseSession"; }
    bool PrepareFor3DPrint() override { return true; }
    void RefreshSettingsSnapshot() override {}
    QByteArray GetGeometryHash() override { return {}; }
    void Restore() override { g_calls << "processing Restore"; }
    void Flip(int axis) override { g_calls << "processing Flip " + QString::number(axis); }

    int GetSessionFileKind() override { return 4; }
    int GetUploadKind() override { return 7; }
    QString GetSessionPath() override { return sessionPath; }
    QString GetSessionSku() override { return QStringLiteral("SKU-1"); }
    int GetTextureQuality() override { return quality; }
    std::unique_ptr<IVexaSessionFile> CreateSessionFile() override { return std::make_unique<VexaSessionFile>(); }
    std::unique_ptr<BinaryBuffer> CreateBinaryBuffer(const QString& name, uint64_t, bool, int q) override
    {
        // A default shared_future is not valid and must not be waited on, so without a gate the
        // build runs straight through. With one, the calling thread blocks here until the test
        // fulfils the promise, which has to happen on another thread.
        if (gate.valid())
            gate.wait();
        // The unsigned cast covers both ends with one comparison: -1 becomes 4294967295 and is
        // refused like 500, while 0 to 100 pass. A refused build returns before built or
        // finishedFlag is set.
        if (static_cast<unsigned>(q) > 100u) // -1: the choice was cancelled
            return nullptr;
        auto buffer = std::make_unique<BinaryBuffer>();
        buffer->mainFileName = name + QStringLiteral(".json");
        buffer->mainData = QByteArray(mainSize, 'm');
        for (const QString& texture : textures) {
            // Name and data are appended together, so the same index in both lists means the same
            // texture.
            buffer->textureNames << texture;
            buffer->textureData << QByteArray("texture");
        }
        // The cloud's view of the same result: the chunk and the textures.
        buffer->package.binName = name + QStringLiteral(".gz");
        buffer->package.binData = QByteArray(mainSize, 'b');
        // Deliberately unlike the length of binData: with mainSize 16 the chunk holds 16 bytes and
        // binSize says 64, so code that confuses the two gives a visibly different number.
        buffer->package.binSize = 4 * mainSize;
        buffer->package.textureNames = buffer->textureNames;
        buffer->package.textureData = buffer->textureData;
        // Set last, once the buffer is complete. Both flags are atomic, so a test can poll them
        // while the build runs on another thread.
        built = true;
        if (finishedFlag)
            *finishedFlag = true;
        return buffer;
    }

    // The space and the second dot make file naming visible: a name derived from this path shows
    // how both are treated.
    QString sessionPath = QStringLiteral("/scans/my scan.v2.vxm");
    int quality = 90;
    int saves = 0;
    int mainSize = 16;
    QStringList textures{QStringLiteral("tex0.jpg")};
    std::shared_future<void> gate;
    std::atomic<bool> built{false};
    // Owned by the test and has to outlive the build that writes through it; null means that
    // nobody is waiting.
    std::atomic<bool>* finishedFlag = nullptr;
    bool hasTexture = true;
    bool asksScanAgain = false;
    std::shared_ptr<ExportOptions> applied;
};

// Answers every message box with its first button and keeps its text.
class BoxAnswerer : public IMessageBoxObserver
{
public:
    void OnMessageBox(QObject* firstButton, QObject* secondButton, QString text) override
    {
        texts << text;
        BasicStyledMessageBox* box = nullptr;
        // The observer receives only the buttons, so the box is found by climbing their parents
        // until one is of the box type.
        for (QObject* up = firstButton; up && !box; up = up->parent())
            box = qobject_cast<BasicStyledMessageBox*>(up);
        // Adds one value per text, false when no box was found, so both lists share their indexes.
        richText << (box && box->ShowsRichText());
        // Queued, so the click arrives when the event loop next runs, after this observer has
        // returned. Asking for the second button on a box that has just one falls back to the
        // first, so the box is still answered.
        QMetaObject::invokeMethod(answerSecond && secondButton ? secondButton : firstButton, "click",
                                  Qt::QueuedConnection);
    }
    bool answerSecond = false;
    QStringList texts;
    QList<bool> richText;
};

} // namespace showmeshtest
