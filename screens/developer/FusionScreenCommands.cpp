/*
 * Turns a typed console word into an action on the view modes, the eye/head scan, the mesh result
 * screen, a recorded fusion or a session file. RunFusionScreenCommand compares the word and hands
 * the context to a helper; its result tells whether the word belongs here, not whether the action
 * worked. The eye/head mode and the fusion are held by the context between commands, so "eyeinit"
 * has to come before the other eye words and "runinfinitefusion" before "stopinfinitefusion".
 * Files with fixed or record-given names go through vdeveloper::DeveloperFile, while session files
 * go where the operator chooses.
 */
#include "screens/developer/FusionScreenCommands.h"

#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "formats/session/file/MeshSessionFile.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"
#include "viewmodes/eyehead/OrbEyeHeadMode.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <memory>

namespace {

constexpr int kShowViewMode = 12;
constexpr int kMainMode = 0;
constexpr int kSessionKind = 2;
constexpr int kExportTextureSize = 2048;
const char kAllFiles[] = "All files (*.*)";
// Three stations' recordings of one full-body scan, in the order the
// fusion takes them.
const char* const kRecordings[] = {"2131005685_151002_185108.vxm", "2131005532_151002_185050.vxm",
                                   "2131006450_151002_185100.vxm"};

// Writes the bytes to the name, below the developer folder: the export
// record's names are the fusion's, not the operator's, and stay there.
bool WriteDeveloperFile(const QString& name, const QByteArray& bytes)
{
    // False stands for a refused name as well as for a failed write, so callers log success on
    // true alone.
    QString path;
    if (!vdeveloper::DeveloperFile(name, path))
        return false;
    QFile file(path);
    // The short-circuit keeps write from running on a file that did not open. Truncate drops the
    // tail of a longer earlier file, and write returns -1 on an error, so comparing with the full
    // size catches that and a short write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        LogHub::Log(QStringLiteral("VexaDeveloper | can't write ") + path, false);
        return false;
    }
    return true;
}

void ReturnToMainMode(const DeveloperCommandContext& context)
{
    // The main window's own switch is the manager's; from any other owner
    // (a test harness, a tool window) the command leaves the modes alone.
    QObject* owner = context.OwnerObject();
    // inherits compares class names through Qt's meta-object data, so the window's header is not
    // needed here and a class derived from it matches too.
    if (owner && owner->inherits("Revidovuz"))
        SwitchViewMode(kMainMode);
}

void ShowTestBox()
{
    VexaMessageBox box(QStringLiteral("Test"), QStringLiteral("Test"), nullptr);
    ExecMessageBox(&box);
}

void InitEyeHead(const DeveloperCommandContext& context)
{
    auto mode = std::make_shared<OrbEyeHeadMode>();
    // The context gets the mode before OnReady runs and is not told to drop it on failure, so
    // later eye words act on this mode either way; the log line below tells the two outcomes
    // apart.
    context.ReplaceEyeHeadMode(mode);
    const bool ready = mode->OnReady();
    LogHub::Log(QString::asprintf("Eye Head Inited: %d", ready ? 1 : 0), false);
}

} // namespace

void WriteEyeHeadExport(const TexturedMeshJsonBin& record)
{
    // A record without textures names none.
    const QString firstTexture = record.textureNames.isEmpty() ? QString() : record.textureNames.front();
    // The bytes held and the size the record states are logged side by side, so a mismatch shows.
    // The toUtf8 temporaries live until the end of this full expression, which keeps the %s
    // pointers valid.
    LogHub::Log(QString::asprintf("Buffer Created %d %s %d %s", int(record.binData.size()),
                                  record.binName.toUtf8().constData(), int(record.binSize),
                                  firstTexture.toUtf8().constData()),
                false);
    // Each file is tried on its own: a failed geometry file does not keep the JSON or the textures
    // from being written.
    if (WriteDeveloperFile(record.binName, record.binData))
        LogHub::LogCString("Geometry Writed", false);
    if (WriteDeveloperFile(record.jsonName, record.jsonData))
        LogHub::LogCString("Json Writed", false);
    // Names and data are paired by index and the shorter list sets the limit: three names with two
    // data blocks write two textures.
    const int textures = std::min(record.textureNames.size(), record.textureData.size());
    for (int i = 0; i < textures; ++i) {
        if (WriteDeveloperFile(record.textureNames[i], record.textureData[i]))
            LogHub::LogCString("Texture Writed", false);
    }
}

namespace {

void ExportEyeHead(OrbEyeHeadMode& mode)
{
    const std::unique_ptr<TexturedMeshJsonBin> record =
        mode.ExportTexturedMesh(QStringLiteral("Test.bin"), true, kExportTextureSize, true);
    // Without a record nothing is written or logged here.
    if (record)
        WriteEyeHeadExport(*record);
}

void RunShotsCommand(const DeveloperCommandContext& context, bool import)
{
    VexaShowMeshDialog* screen = context.ShowMeshScreen();
    // dynamic_cast yields null for another kind of data processing and for a null pointer, so the
    // one message below covers a missing screen, missing data and a model that was not scanned.
    auto* scan = screen ? dynamic_cast<BehaviorScanDataProcessing*>(screen->GetDataProcessing()) : nullptr;
    if (!scan) {
        LogTranslatedError(QStringLiteral("This option is allowed only for scanned models"));
        return;
    }
    if (import)
        scan->ImportShots();
    else
        scan->ExportShots();
}

void RunInfiniteFusion(const DeveloperCommandContext& context)
{
    // The console's listener leaves the fusion held before, which goes with
    // it; the new one gets a listener of its own.
    auto fusion = std::make_shared<OrbFileFusion>();
    context.ReplaceFileFusion(fusion);
    // Init sets the preset and loads the calibration the recordings are
    // opened against.
    fusion->Init(Settings::FusionPreset(QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("R200")));
    fusion->Close();
    // A name that DeveloperFile refuses is skipped and the loop goes on, so the run can continue
    // with fewer than three recordings.
    for (const char* name : kRecordings) {
        QString path;
        if (vdeveloper::DeveloperFile(QString::fromLatin1(name), path))
            fusion->Open(path); // reports its own failure
    }
    // The fusion thread needs the frame format and the volume of at least
    // one opened recording.
    if (fusion->PrepareFrames() && fusion->CreateVolume()) {
        // Reached only after frames and volume are both ready; the reset comes before the thread
        // starts, so it does not run against a fusion already under way from this command.
        fusion->Reset(true);
        fusion->Start();
    } else {
        LogHub::LogCString("VexaDeveloper | runinfinitefusion: no recording opened", false);
    }
    // Logged on both paths, so it marks the end of the command; the line in the else branch is
    // what tells that no fusion was started.
    LogHub::LogCString("Run Infinite Fusion", false);
}

void StopInfiniteFusion(const DeveloperCommandContext& context)
{
    // Only a fusion the console holds is stopped; it stays for the next run.
    if (!context.FileFusion())
        return;
    LogHub::LogCString("Stop Infinite Fusion", false);
    context.FileFusion()->Stop();
}

void WriteSessionFile(const DeveloperCommandContext& context)
{
    DeveloperPrompts& prompts = context.Prompts();
    const QString imagePath = prompts.OpenFileName(context.Owner(), QString(), QString(), QLatin1String(kAllFiles));
    if (imagePath.isEmpty())
        return;
    // Converting a null image gives a null image, so the one test below covers a file that Qt
    // could not read. It runs before the output name is asked for, so a bad image never leaves a
    // session file behind.
    const QImage image = QImage(imagePath).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        LogHub::Log(QStringLiteral("VexaDeveloper | ts1: can't read image ") + imagePath, false);
        return;
    }
    const QString path = prompts.SaveFileName(context.Owner(), QString(), QString(), QLatin1String(kAllFiles));
    if (path.isEmpty())
        return;
    ScannedMeshSessionFile file;
    if (!file.Create(path, kSessionKind)) {
        LogHub::Log(QStringLiteral("VexaDeveloper | ts1: can't create ") + path, false);
        return;
    }
    file.WritePreview(image, false);
    // In the session buffer, as scan sessions keep their preset.
    if (const auto preset =
            Settings::FusionPreset(QStringLiteral("Multi"), QStringLiteral("FullBody"), QStringLiteral("R200")))
        file.WritePreset(*preset, true);
    // Reached with or without a preset: when FusionPreset returns null, the session simply holds
    // the preview alone.
    file.Close();
}

void ReadSessionFile(const DeveloperCommandContext& context)
{
    const QString path =
        context.Prompts().OpenFileName(context.Owner(), QString(), QString(), QLatin1String(kAllFiles));
    if (path.isEmpty())
        return;
    ScannedMeshSessionFile file;
    if (!file.Open(path, true)) {
        LogHub::Log(QStringLiteral("VexaDeveloper | ts2: can't open ") + path, false);
        return;
    }
    const std::shared_ptr<Preset> preset = file.ReadPreset();
    QImage image;
    // The preview is read even when there is no preset, but the bitmap is written only when both
    // came back, so its presence shows that both halves of the "ts1" file were readable.
    if (file.ReadPreview(image) && preset) {
        QString output;
        // QImage picks the format from the .bmp suffix. A refused path skips the save and this log
        // line.
        if (vdeveloper::DeveloperFile(QStringLiteral("Test/testOutputImage.bmp"), output) && !image.save(output))
            LogHub::Log(QStringLiteral("VexaDeveloper | ts2: can't write ") + output, false);
    }
    file.Close();
}

} // namespace

bool RunFusionScreenCommand(const QString& word, const DeveloperCommandContext& context)
{
    // Borrowed from the context and null while no mode is held. "eyeinit" replaces the mode, after
    // which this pointer may dangle, so that branch must not use it.
    OrbEyeHeadMode* eyeHead = context.EyeHeadMode().get();
    // Words are compared exactly, including case: "showviewmode" would fall through to the final
    // false.
    if (word == QLatin1String("ShowViewMode"))
        SwitchViewMode(kShowViewMode);
    else if (word == QLatin1String("returntomainmode"))
        ReturnToMainMode(context);
    else if (word == QLatin1String("test"))
        ShowTestBox();
    else if (word == QLatin1String("eyeinit"))
        InitEyeHead(context);
    else if (word == QLatin1String("eyesense")) {
        // Without a mode the eye words do nothing, yet still return true, since the word itself
        // was recognised.
        if (eyeHead)
            eyeHead->ShowSensorView();
    } else if (word == QLatin1String("eyetoggle")) {
        if (eyeHead)
            eyeHead->SetRenderView(!eyeHead->GetRenderView());
    } else if (word == QLatin1String("eyefuse")) {
        if (eyeHead)
            eyeHead->StartFusion();
    } else if (word == QLatin1String("eyeexport")) {
        if (eyeHead)
            ExportEyeHead(*eyeHead);
    } else if (word == QLatin1String("importshots"))
        RunShotsCommand(context, true);
    else if (word == QLatin1String("exportshots"))
        RunShotsCommand(context, false);
    else if (word == QLatin1String("runinfinitefusion"))
        RunInfiniteFusion(context);
    else if (word == QLatin1String("stopinfinitefusion"))
        StopInfiniteFusion(context);
    else if (word == QLatin1String("ts1"))
        WriteSessionFile(context);
    else if (word == QLatin1String("ts2"))
        ReadSessionFile(context);
    else
        return false;
    return true;
}
