#include "Sources/Utils/VexaInit/Hooks/LibraryHooks.h"

#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"
#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/settings/updatedownload/DownloadNewVersionView.h"
#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"
#include "Sources/Utils/BiHashMap/BiHashMap.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Tasks/OpenCvLoops/OpenCvLoops.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"
#include "widgets/messagebox/MessageBoxPromptHook.h"
#include "widgets/progress/ProgressDialogHolder.h"
#include "widgets/progress/ProgressDisplayHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <utility>

namespace {

// The holder is GUI-thread only: calls from elsewhere are queued to the
// application's thread. Without an application there is nothing to show.
void OnGuiThread(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        work();
    else
        vexathread::PostCall(app, std::move(work));
}

// The one holder behind the cloud code's progress; it lives for the whole
// run, so nothing of it is torn down after the application.
ProgressDialogHolder& CloudProgressHolder()
{
    static ProgressDialogHolder* holder = new ProgressDialogHolder;
    return *holder;
}

void InstallCloudProgressHooks()
{
    cloudprogress::InstallProgressHooks(
        [](const QString& title, const QString& label, bool asDialog, int minimum, int maximum) {
            OnGuiThread([=] {
                // A dialog needs a widget application; the plate does not.
                if (asDialog && !qobject_cast<QApplication*>(QCoreApplication::instance()))
                    return;
                CloudProgressHolder().Show(title, label, asDialog, minimum, maximum);
            });
        },
        [] { OnGuiThread([] { CloudProgressHolder().Close(); }); });
}

} // namespace

void InstallLibraryHooks()
{
    // OpenCV's loops take the engines' pool rather than threads of their own.
    vexathread::RunOpenCvLoopsOnPool();
    vstreams::SetCopyProgressReporter([](float fraction, const char* label) { LogHub::Progress(fraction, label); });
    vmesh::InstallMeshErrorSink();
    bihash::SetRefusalReporter([](const std::string& line) { LogHub::Log(QString::fromStdString(line), false); });
    InstallCloudProgressHooks();
    InstallMessageBoxPromptHook();
    InstallProgressDisplayHooks();
    InstallDownloadNewVersionView();
    InstallCloudDialogs();
    // What an earlier run, or the other edition, left half done in the
    // cloud (a model without all its files, a replacement by SKU) is swept
    // when its account signs in.
    cloud::uploadrecord::SweepRecordAtSignIn(
        [](const SharedUserInfo& user) { return cloud::MakeSweepCloud(user); });
}
