#include "screens/arfactory/removebg/RemoveBGPresenterBase.h"

#include "screens/arfactory/choosers/ChooseFolderPresenter.h"
#include "screens/arfactory/removebg/AccountSaver.h"
#include "screens/arfactory/removebg/HowToUseRemoveBGView.h"
#include "screens/arfactory/removebg/RemoveBGOutputMasks.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

const QString kShowRemovedKey = QStringLiteral("ShowBackRemovedSuccessfully");
const QString kDontShowHowToKey = QStringLiteral("DontShowHowToRemoveBG");
const QString kTitle = QStringLiteral("AR factory");

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

void Inform(const char* key, QWidget* parent)
{
    VexaMessageBox box(QLatin1String(key), parent);
    ExecMessageBox(&box);
}

bool Ask(const QString& text, QWidget* parent)
{
    // Set after construction: the text is shown as plain text.
    VexaMessageBoxYesNo box(QString(), parent);
    emit box.SignalSetText(text);
    return ExecMessageBoxAccepted(&box);
}

} // namespace

QWidget* RemoveBGStepView::Widget()
{
    return m_view;
}

void RemoveBGStepView::Open()
{
    m_view->open();
}

void RemoveBGStepView::Hide()
{
    m_view->hide();
}

void RemoveBGStepView::SetViewEnabled(bool enabled)
{
    m_view->SetEnabled(enabled);
}

bool RemoveBGStepView::IsViewEnabled() const
{
    return m_view->isEnabled();
}

void RemoveBGStepView::CloseView()
{
    m_view->close();
}

RemoveBGPresenterBase::RemoveBGPresenterBase(std::unique_ptr<RemoveBGViewBase> view)
    : m_removeBG(std::make_unique<RemoveBGInteractor>())
    , m_plate(MakeProgressPlateScope())
    , m_view(std::move(view))
    , m_stepView(std::make_unique<RemoveBGStepView>(m_view.get()))
{
}

RemoveBGPresenterBase::~RemoveBGPresenterBase() = default;

UserInfo* RemoveBGPresenterBase::SignedInUser()
{
    return RegService::Instance().GetCurrentUser().get();
}

void RemoveBGPresenterBase::Hide()
{
    m_view->hide();
}

double RemoveBGPresenterBase::RequiredCredits() const
{
    return GetInteractor() ? static_cast<double>(GetInteractor()->GetFrameCount()) : 0.0;
}

QString RemoveBGPresenterBase::GetStoredApiKey() const
{
    UserInfo* user = SignedInUser();
    RemoveBG::AccountSaver::MoveKeyFromOldFile(user);
    return RemoveBG::AccountSaver::GetApiKey(user);
}

void RemoveBGPresenterBase::FillStoredApiKey()
{
    const QString key = GetStoredApiKey();
    if (!key.isEmpty())
        m_view->SetApiKey(key);
}

void RemoveBGPresenterBase::OnRemovalProgress(int percent)
{
    SetProgressPlateValue(percent);
}

void RemoveBGPresenterBase::ShowRemovalPage()
{
    m_view->open();
    m_view->SetRequiredCredits(RequiredCredits());
    FillStoredApiKey();
    RefreshAccount(m_view->GetApiKey(), false);
}

void RemoveBGPresenterBase::ShowAccountPage()
{
    if (!GetStoredApiKey().isEmpty() && m_keyAccepted) {
        m_keyAccepted();
        return;
    }
    if (!ShowHowToOnce(nullptr))
        return;
    m_view->SetRequiredCredits(RequiredCredits());
    m_view->SetApiKey(QString());
    m_view->open();
}

bool RemoveBGPresenterBase::ShowHowToOnce(QWidget* parent)
{
    if (UserSettings::Instance()->GetBool(kDontShowHowToKey, false))
        return true;
    HowToUseRemoveBGView howTo(parent, false);
    howTo.SetTermsLink(LinksTable::Instance()->RemoveBGTos());
    if (howTo.exec() == QDialog::Accepted) {
        UserSettings::Instance()->SetValue(kDontShowHowToKey, howTo.IsDontShowAgainChecked());
        return true;
    }
    InvokeBack();
    return false;
}

void RemoveBGPresenterBase::OnAboutRemoveBG()
{
    HowToUseRemoveBGView howTo(m_view.get(), true);
    howTo.SetTermsLink(LinksTable::Instance()->RemoveBGTos());
    howTo.exec();
}

void RemoveBGPresenterBase::OpenCreateAccountLink()
{
    QDesktopServices::openUrl(QUrl(LinksTable::Instance()->RemoveBGCreateAccount()));
}

bool RemoveBGPresenterBase::RefreshAccount(const QString& key, bool silent)
{
    m_view->SetEnabled(false);
    const bool ok = m_removeBG->FetchAccount(key);
    m_view->SetEnabled(true);
    if (ok) {
        m_view->SetBalances(m_removeBG->GetTotalCredits(), m_removeBG->GetSubscriptionCredits(),
                            m_removeBG->GetPaygCredits());
        return true;
    }
    if (!silent)
        Inform(m_removeBG->IsKeyRejected() ? "#ApiKeyNotExist" : "#CantUpdateAccountInformation", m_view.get());
    return false;
}

void RemoveBGPresenterBase::OnUpdateApiKey()
{
    const QString key = m_view->GetApiKey();
    if (!key.isEmpty() && RefreshAccount(key, false))
        RemoveBG::AccountSaver::SaveApiKey(key, SignedInUser());
    else
        FillStoredApiKey();
}

void RemoveBGPresenterBase::OnApiKeySubmit()
{
    const QString key = m_view->GetApiKey();
    if (key.isEmpty() || !m_removeBG->FetchAccount(key)) {
        Inform("#ApiKeyNotExist", nullptr);
        return;
    }
    // A key that cannot be kept would be asked for again on every page.
    if (!RemoveBG::AccountSaver::SaveApiKey(key, SignedInUser())) {
        Inform("#CantUpdateAccountInformation", nullptr);
        return;
    }
    if (m_keyAccepted)
        m_keyAccepted();
}

void RemoveBGPresenterBase::OnResetAccount()
{
    if (!Ask(Tr("#AreYouSureToReset"), m_view.get()))
        return;
    m_view->SetApiKey(QString());
    RemoveBG::AccountSaver::RemoveApiKey(SignedInUser());
    InvokeBack();
}

bool RemoveBGPresenterBase::EnsureRemoveBgFolder(bool ask)
{
    QString path;
    if (ask) {
        ChooseFolderPresenter chooser(m_view.get());
        if (chooser.Run())
            path = DataPaths::RemoveBgDir();
    } else {
        path = DataPaths::RemoveBgDir();
    }
    return !path.isEmpty() && QDir().mkpath(path);
}

void RemoveBGPresenterBase::StartedRunning()
{
    m_view->SetEnabled(false);
    ShowProgressPlate(VexaPhrases::RemovingBG(), VexaPhrases::Completed().toLower());
}

void RemoveBGPresenterBase::OnUseRemoveBG()
{
    // The account shown, checked and charged is the stored one: the field
    // shows it, and a typed but unsaved key is never charged.
    const QString key = GetStoredApiKey();
    if (key.isEmpty()) {
        Inform("#CantUpdateAccountInformation", m_view.get());
        return;
    }
    m_view->SetApiKey(key);
    if (!RefreshAccount(key, false))
        return;
    if (!EnsureRemoveBgFolder(true))
        return;
    const double required = RequiredCredits();
    if (m_removeBG->GetTotalCredits() < required) {
        Inform("#NotEnoughCredits", m_view.get());
        return;
    }
    if (!Ask(Tr("#CreditsWillBeCharged").arg(QString::number(required, 'f', 2)), m_view.get()))
        return;
    std::shared_ptr<vimage::IImageArray> images;
    if (!GetInteractor() || !GetInteractor()->GetSessionImages(m_processed != 0, images))
        return;
    if (m_removeBG->StartRemoval(key, images))
        StartedRunning();
}

void RemoveBGPresenterBase::OnRemovalFinished(bool ok)
{
    HideProgressPlate();
    m_view->SetEnabled(true);
    RefreshAccount(GetStoredApiKey(), true);
    if (!ok) {
        ShowRemovalError();
        return;
    }
    ShowRemovedMessage();
    const auto masks = CreateRemoveBGOutputMasksArray(m_removeBG->GetResultData());
    if (GetInteractor() && GetInteractor()->ImportMasks(masks)) {
        m_view->SetEnabled(false);
        ShowProgressPlate(VexaPhrases::Importing(), VexaPhrases::Completed().toLower());
    } else {
        OnImportDone(false);
    }
}

void RemoveBGPresenterBase::ShowRemovalError()
{
    for (;;) {
        QString error = m_removeBG->GetFirstErrorText();
        if (error.isEmpty())
            error = Tr("Unknown error");
        // The service's reason is outside text: it fills a marker and is
        // shown as plain text, never as markup.
        const QString text = Tr("#RemovingBGError")
                                 .arg(error)
                                 .arg(m_removeBG->CountSucceeded())
                                 .arg(GetInteractor() ? GetInteractor()->GetFrameCount() : 0);
        VexaMessageBoxCustomButtons box(kTitle, QString(), QStringLiteral("Retry"), QStringLiteral("Cancel"), QString(),
                                        m_view.get());
        emit box.SignalSetText(text);
        // A box closed without a button counts as Cancel: the question follows.
        if (ExecMessageBoxButton(&box) == MessageBoxFirstButton) {
            if (m_removeBG->Resume()) {
                StartedRunning();
                return;
            }
            continue;
        }
        if (Ask(Tr("#CancelRemoveBGProcess"), m_view.get()))
            return;
    }
}

void RemoveBGPresenterBase::ShowRemovedMessage()
{
    if (!UserSettings::Instance()->GetBool(kShowRemovedKey, true))
        return;
    VexaCheckableMessageBox box(kTitle, QStringLiteral("#BackRemovedFromImages"), QStringLiteral("Continue"), QString(),
                                QString(), m_view.get());
    if (box.Exec())
        UserSettings::Instance()->SetValue(kShowRemovedKey, !box.IsChecked());
}

void RemoveBGPresenterBase::OnImportDone(bool ok)
{
    HideProgressPlate();
    ShowMessage(ImportResultText(ok));
    m_view->SetEnabled(true);
    if (ok || (GetInteractor() && GetInteractor()->HasMasks()))
        InvokeNext();
}
