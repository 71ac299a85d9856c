/*
 * Turns a click on a share button into a modal dialog, then into one blocking post or mail, and
 * ends by telling the user how it went. A network click travels over a queued signal to the
 * dialog, and the confirmed data over a second queued connection to a slot that makes a screenshot
 * or a model file and passes it to the client. Two flags, m_dialogOpen and m_sharing, keep runs
 * apart, because the nested event loops go on delivering events. A post that was not cancelled
 * ends in Finish, which shows the result and then clears temporary files; a mail keeps its picture
 * in memory.
 */
#include "screens/share/ShareManager.h"

#include "screens/share/SocialEndpoints.h"
#include "screens/share/SocialServiceApi.h"
#include "screens/share/VexaMailDialog.h"
#include "screens/share/VexaShareDialog.h"

#if VELMORA_HAS_WEBENGINE
#include "screens/share/FacebookApi.h"
#include "screens/share/SketchfabService.h"
#include "screens/share/TwitterService.h"
#endif

#include "Module/Cloud/Common/MailService/MailService.h"
#include "Module/Cloud/Common/ModelArchive/ModelArchive.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/WebLinks/LinkMessages.h"
#include "screens/account/SignInGate.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/progress/ProgressDialogHolder.h"
#include "widgets/snapshots/RenderSnapshots.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char* const kSharingComposition = "Sharing";

void Log(const char* line)
{
    LogHub::LogCString(line, false);
}

void ShowMessage(const QString& title, const QString& text)
{
    VexaMessageBox box(title, text);
    ExecMessageBox(&box);
}

// The model is on Sketchfab but not ready to be seen: the reason first,
// the page only as where to look later.
void ShowUnprocessedModelMessage(const QString& link, const QString& reason)
{
    // The prompt reads its text as markup, so the reason and the visible link text are escaped
    // first; only the line break and the link itself are meant as tags.
    operatorprompt::MessagePrompt prompt;
    prompt.title = QStringLiteral("Sketchfab");
    prompt.text = LinkMarkup::Escape(reason) + QStringLiteral("<br>")
                  + LinkMarkup::ModelLink(link, LinkMarkup::Escape(link));
    prompt.linkMarkup = true;
    operatorprompt::Ask(prompt);
}

// The user is in the middle of one share or mail; everything else waits.
class BusyScope
{
public:
    // The destructor writes false instead of restoring the earlier value, so two scopes on one
    // flag must not nest: the inner one would clear it too early. Callers therefore test the flag
    // before they make a scope.
    explicit BusyScope(bool& busy)
        : m_busy(busy)
    {
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }

private:
    bool& m_busy;
};

} // namespace

// Leaves the three model functions empty. PrepareModel tests each before the call: no
// isImportedModel counts as not imported, and a missing export or save counts as a failed one.
ShareModelSource ShareModelSource::Default()
{
    ShareModelSource source;
    source.takeScreenshot = [](const QString& path) {
        return TakeScreenshot(path, QString::fromLatin1(kSharingComposition));
    };
    source.grabScreenshotImage = [] { return GrabScreenshotImage(QString::fromLatin1(kSharingComposition)); };
    return source;
}

ShareManager::ShareManager(QObject* parent)
    : QObject(parent)
    , progress(std::make_unique<ProgressDialogHolder>())
    , m_source(ShareModelSource::Default())
{
    // Queued connections copy their arguments through the meta-type system, so SharingData has to
    // be registered before a dialog's shareClick can be delivered.
    qRegisterMetaType<SharingData>("SharingData");
    // Queued, so a click returns before the modal dialog runs and a request
    // still pending when the manager goes is dropped with it.
    connect(this, &ShareManager::SignalShareRequested, this, &ShareManager::OpenRequestedDialog,
            Qt::QueuedConnection);
#if VELMORA_HAS_WEBENGINE
    // The clients live as long as the manager, so a sign-in held by one of them serves later
    // shares too.
    twitter = std::make_unique<TwitterService>();
    twitter->setCredentials(SocialCredential("TwitterConsumerKey"), SocialCredential("TwitterConsumerSecret"));
    facebook = std::make_unique<FacebookApi>();
    facebook->setCredentials(SocialCredential("FacebookAppId"), SocialCredential("FacebookAppSecret"));
    sketchfab = std::make_unique<SketchfabService>();
    sketchfab->setCredentials(SocialCredential("SketchfabClientId"), SocialCredential("SketchfabClientSecret"));
#endif
}

// Defined here because the header only forward-declares ProgressDialogHolder, QTemporaryDir and
// SocialServiceApi, and unique_ptr needs the complete types to delete them.
ShareManager::~ShareManager() = default;

#if VELMORA_HAS_WEBENGINE
// The static casts hold because the constructor stores exactly this class in each pointer. Storing
// another client type there would break them without a compile error.
FacebookApi* ShareManager::Facebook() const { return static_cast<FacebookApi*>(facebook.get()); }
TwitterService* ShareManager::Twitter() const { return static_cast<TwitterService*>(twitter.get()); }
SketchfabService* ShareManager::Sketchfab() const { return static_cast<SketchfabService*>(sketchfab.get()); }
// Meaningful only after a share that returned true: a client that has taken no model yet has
// nothing to tell. Without a client there is nothing to wait for, so the answer is true.
bool ShareManager::SketchfabProcessed() const
{
    return !Sketchfab() || Sketchfab()->lastProcessing() == SketchfabService::Processing::Succeeded;
}
#else
bool ShareManager::SketchfabProcessed() const { return true; }
FacebookApi* ShareManager::Facebook() const { return nullptr; }
TwitterService* ShareManager::Twitter() const { return nullptr; }
SketchfabService* ShareManager::Sketchfab() const { return nullptr; }
#endif

QString ShareManager::ShareFolder()
{
    return FixedDataPaths::DataRoot(QStringLiteral("Share"));
}

void ShareManager::SetSharePage(bool) {}

// The busy test here only drops clicks made during a run. Two quick clicks can both pass it and
// queue two requests, which is why OpenRequestedDialog tests again.
void ShareManager::OnClickSketchfab()
{
    if (!IsBusy())
        emit SignalShareRequested(VexaShareDialog::Sketchfab);
}

void ShareManager::OnClickFacebook()
{
    if (!IsBusy())
        emit SignalShareRequested(VexaShareDialog::Facebook);
}

void ShareManager::OnClickTwitter()
{
    if (!IsBusy())
        emit SignalShareRequested(VexaShareDialog::Twitter);
}

void ShareManager::OnClickMore() { SetSharePage(false); }
void ShareManager::OnClickBack() { SetSharePage(true); }

// Unlike the network buttons, this runs the sign-in and the dialog inside the click. The busy
// scope starts before the sign-in, so no share dialog can open while the sign-in window is up.
void ShareManager::OnClickEmail()
{
    if (IsBusy())
        return;
    BusyScope busy(m_dialogOpen);
    if (SignInGate::Instance().EnsureSignedIn(nullptr, true, true) == 0)
        return;
    OpenMailDialog();
}

void ShareManager::OpenRequestedDialog(int network)
{
    if (IsBusy())
        return;
    OpenShareDialog(network);
}

// Expects the caller to have checked IsBusy. Any number other than Twitter or Sketchfab ends up at
// the Facebook slot.
void ShareManager::OpenShareDialog(int network)
{
    BusyScope busy(m_dialogOpen);
    VexaShareDialog dialog(nullptr);
    void (ShareManager::*slot)(SharingData) = &ShareManager::OnFbShare;
    if (network == VexaShareDialog::Twitter)
        slot = &ShareManager::OnTwitShare;
    else if (network == VexaShareDialog::Sketchfab)
        slot = &ShareManager::OnSfShare;
    // The queued call is posted to the manager with its own copy of the data, so it still arrives
    // after the dialog on this stack frame has been destroyed.
    connect(&dialog, &VexaShareDialog::shareClick, this, slot, Qt::QueuedConnection);
    dialog.Configure(network);
    dialog.exec();
}

void ShareManager::OpenMailDialog()
{
    VexaMailDialog dialog(nullptr);
    connect(&dialog, &VexaMailDialog::sendClick, this, &ShareManager::OnSendMail, Qt::QueuedConnection);
    dialog.exec();
}

// Tests m_sharing and not IsBusy: the confirmation comes from the manager's own dialog, whose
// m_dialogOpen flag must not block it. A second confirmation that arrives during a running share
// is dropped.
void ShareManager::OnFbShare(SharingData data)
{
    if (m_sharing)
        return;
    Log("User action | Share witn Facebook");
    PostScreenshot(facebook.get(), data);
}

void ShareManager::OnTwitShare(SharingData data)
{
    if (m_sharing)
        return;
    Log("User action | Share witn Twitter");
#if VELMORA_HAS_WEBENGINE
    // The credentials are read again before each Twitter post and not only in the constructor.
    if (twitter)
        twitter->setCredentials(SocialCredential("TwitterConsumerKey"), SocialCredential("TwitterConsumerSecret"));
#endif
    PostScreenshot(twitter.get(), data);
}

// Takes the data by value because it fills in filePath. A failed screenshot and a failed post both
// go on to Finish, so the progress window is closed and the temporary folder removed either way.
// The busy scope also covers the message box Finish opens.
void ShareManager::PostScreenshot(SocialServiceApi* client, SharingData data)
{
    BusyScope busy(m_sharing);
    progress->Show(QString(), QStringLiteral("Saving screenshot"), false, 0, 100);
    bool outcome = false;
    QString message;
    if (!TakeSharingScreenshot()) {
        message = QStringLiteral("Can't save screenshot");
    } else {
        data.filePath = screenshotPath;
        outcome = ShareThrough(client, data, message);
    }
    Finish(outcome, message, false);
}

bool ShareManager::ShareThrough(SocialServiceApi* client, SharingData& data, QString& message)
{
#if VELMORA_HAS_WEBENGINE
    // The message stays empty here, so Finish falls back to its "Unknown error" text.
    if (!client)
        return false;
    // Connected for this one call only; a connection left in place would report each step twice on
    // the second share, three times on the third.
    const QMetaObject::Connection progressing =
        connect(client, &SocialServiceApi::ProgressStatus, this, &ShareManager::onProgressStatus, Qt::QueuedConnection);
    const bool outcome = client->shareImage(data);
    disconnect(progressing);
    // Read after a success as well: Sketchfab can take a model and then fail to process it, and
    // Finish shows this text as the reason.
    message = client->lastError();
    return outcome;
#else
    // Without the web engine there are no clients to sign in with.
    (void)client;
    (void)data;
    message = QStringLiteral("Sharing is not available in this build");
    return false;
#endif
}

bool ShareManager::TakeSharingScreenshot()
{
    progress->Show(QString(), QStringLiteral("Saving screenshot"), false, 0, 100);
    LogHub::Progress(0.3f, "Saving screenshot");
    m_screenshotFolder = std::make_unique<QTemporaryDir>();
    if (!m_screenshotFolder->isValid()) {
        screenshotPath.clear();
        return false;
    }
    screenshotPath = m_screenshotFolder->filePath(QStringLiteral("model_preview.jpg"));
    if (m_source.takeScreenshot)
        m_source.takeScreenshot(screenshotPath);
    // The file on disk decides, not what takeScreenshot returns. Without that function no file
    // appears and the result is false.
    return QFileInfo::exists(screenshotPath);
}

// Asks for the usage and builds the file first, uploads it second, and reports through Finish
// last. All three run under one busy scope, since each can open a window or spin an event loop.
void ShareManager::OnSfShare(SharingData data)
{
    if (m_sharing)
        return;
    BusyScope busy(m_sharing);
    Log("User action | Share with Sketchfab");
    progress->Show(QString(), QStringLiteral("Preparing model"), false, 0, 100);
    QString message;
    bool cancelled = false;
    const QString path = PrepareModel(message, cancelled);
    // The question comes before any folder or file is made, so a cancelled share has nothing to
    // clean up and gets no message.
    if (cancelled) {
        progress->Close();
        return;
    }
    progress->Show(QString(), QString(), false, 0, 100);
    bool outcome = false;
    // A path alone proves nothing: PrepareModel returns the commercial path even when the export
    // failed. A missing or zero-byte file therefore counts as a failure, with the zip text unless
    // PrepareModel set its own.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.exists() && file.size() > 0) {
        data.filePath = path;
        // False makes SketchfabService::sendPatchRequest choose kDefaultCategory.
        data.altCategory = false;
        outcome = ShareThrough(sketchfab.get(), data, message);
        QFile::remove(path);
    } else if (message.isEmpty()) {
        message = QStringLiteral("Can't create zip archive with model");
    }
    Finish(outcome, message, true);
}

// An imported model skips the question and counts as commercial (usage 0). Usage 0 needs a sign-in
// and yields the exported archive, usage 1 saves the scan with its pedestal and zips it, and -1
// sets cancelled.
QString ShareManager::PrepareModel(QString& message, bool& cancelled)
{
    const bool imported = m_source.isImportedModel && m_source.isImportedModel();
    const int usage = imported ? 0 : AskCommercialUsage();
    if (usage < 0) {
        cancelled = true;
        return QString();
    }
    const QString folder = ShareFolder();
    // The milliseconds keep file names of successive shares apart. The "meshFramed" part has to
    // stay in step with the text Finish passes to its cleanup.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    if (usage == 0) {
        if (SignInGate::Instance().EnsureSignedIn(nullptr, true, true) == 0) {
            message = QStringLiteral("Can't save model for commercial usage");
            return QString();
        }
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/meshFramed_") + stamp + QStringLiteral(".zip");
        // A failed export is only logged; the caller then finds no usable file at the returned
        // path and reports it.
        if (!m_source.exportCommercialArchive || !m_source.exportCommercialArchive(path))
            Log("ShareManager: Can's save scan to obj");
        return path;
    }
    QDir().mkpath(folder);
    const QString objPath = folder + QStringLiteral("/meshFramed_") + stamp + QStringLiteral(".obj");
    if (!m_source.saveScanWithPedestal || !m_source.saveScanWithPedestal(objPath)) {
        Log("ShareManager: Can's save scan with pedestal");
        message = QStringLiteral("Can't save model for non-commercial usage");
        return QString();
    }
    progress->Show(QString(), QStringLiteral("Compressing model"), false, 0, 100);
    // An empty result leaves message unset, and OnSfShare then supplies its own zip text.
    return CreateModelZip(objPath, folder);
}

int ShareManager::AskCommercialUsage()
{
    QString question = TranslatorMessage::Tr(QStringLiteral("#CommercialUsageQuestion"));
    // The translated text may hold a backslash and an n as two characters; they become one real
    // line break.
    question.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    VexaMessageBoxCustomButtons box(QString(), question, QStringLiteral("Commercial"), QStringLiteral("Non-commercial"),
                                    QString());
    const int answer = ExecMessageBoxButton(&box);
    // The first button gives 0 and Cancel gives -1; whatever else the box returns counts as
    // non-commercial.
    if (answer == MessageBoxFirstButton)
        return 0;
    return answer == MessageBoxCancel ? -1 : 1;
}

// Picks one of four messages, then cleans up. The box blocks, so the progress window and the
// temporary files stay until the user has dismissed it.
void ShareManager::Finish(bool outcome, QString message, bool sketchfabShare)
{
    Log(outcome ? "Sharing successed" : "Sharing failed");
    // Has to be tested before the plain Sketchfab success: the upload returned true here as well,
    // but the model cannot be viewed yet.
    if (outcome && sketchfabShare && !SketchfabProcessed())
        ShowUnprocessedModelMessage(sketchfab ? sketchfab->lastResultUrl() : QString(),
                                    message.isEmpty() ? QStringLiteral("Post-processing model failed") : message);
    else if (outcome && sketchfabShare)
        ShowModelLinkMessage(sketchfab ? sketchfab->lastResultUrl() : QString(), QString());
    else if (outcome)
        ShowMessage(QString(), QStringLiteral("The post has been published"));
    else
        ShowMessage(QStringLiteral("Publishing failed"),
                    message.isEmpty() ? TranslatorError::Tr(QStringLiteral("Unknown error")) : message);
    progress->Close();
    // Empty after a Sketchfab share, which takes no screenshot. Resetting the QTemporaryDir below
    // deletes the folder with whatever is left in it.
    if (!screenshotPath.isEmpty() && QFileInfo::exists(screenshotPath))
        QFile::remove(screenshotPath);
    screenshotPath.clear();
    m_screenshotFolder.reset();
    // Catches what OnSfShare does not remove itself, such as the .obj file the zip was made from.
    FileUtils::RemoveFilesContaining(ShareFolder(), QStringLiteral("meshFramed"));
}

// The message starts as the success text and is replaced by the first failure, so one box at the
// end serves every outcome.
void ShareManager::OnSendMail(QString address)
{
    if (m_sharing)
        return;
    BusyScope busy(m_sharing);
    QString message = QStringLiteral("Message was sent");
    Log("User action | Send Email");
    MailService mail;
    progress->Show(QString(), QStringLiteral("Making scrrenshot..."), false, 0, 100);
    // The picture is handed over in memory, so no temporary file or folder is needed here.
    const std::unique_ptr<QImage> image = m_source.grabScreenshotImage ? m_source.grabScreenshotImage() : nullptr;
    if (!image || image->isNull()) {
        message = QStringLiteral("Can't make screenshot");
    } else {
        progress->Show(QString(), QStringLiteral("Sending mail..."), false, 0, 100);
        const SharedUserInfo user = RegService::Instance().GetCurrentUser();
        // Without a current user the mail service is given an empty token, and its own error
        // becomes the message if it refuses.
        if (!mail.SendMail(image.get(), user ? user->jwt : QString(), address))
            message = mail.GetLastError().GetUserMessage();
    }
    LogHub::Progress(1.0f, message.toUtf8().constData());
    ShowMessage(QString(), message);
    progress->Close();
    Log("Send Email | finished");
}

// Carries out the closing steps of OnSendMail for a text given from outside; it neither tests nor
// changes the busy flags.
void ShareManager::OnSendMailFinish(QString text)
{
    LogHub::Progress(1.0f, text.toUtf8().constData());
    ShowMessage(QString(), text);
    progress->Close();
    Log("Send Email | finished");
}

// The value is a fraction: 0.3 stands for 30 percent and 1.0 for done.
void ShareManager::onProgressStatus(QString label, float value)
{
    LogHub::Progress(value, label.toLocal8Bit().constData());
}
