#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileLocks/StaleLockFile.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VersionChecker/VersionChecker.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountinfo/VexaAccountInfo.h"
#include "screens/account/changepassword/VexaChangePassword.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "screens/batch/productiontracking/ProductionTracking.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/settings/help/VexaHelp.h"
#include "screens/settings/items/VexaSettingsItem.h"
#include "viewmodes/core/ModeHistory.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/LinkMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/WidgetAlignment.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <QVBoxLayout>

namespace {

constexpr int k3DViewMode = 15;

} // namespace

VexaSettings::VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage, bool regionalEdition)
    : IVexaDialogScrollArea(parent, DefaultDialogFlags)
    , m_versionChecker(new VersionChecker())
    , m_storage(std::move(storage))
    , m_regional(regionalEdition)
{
    m_ui.setupUi(this);
    BuildRows();
    UpdateLinkLabel();
    SetScrollArea(m_ui.scrollArea);
    SetPreferredSize(m_regional ? QSize(790, 300) : QSize(790, 900));
    connect(m_ui.btnCheckUpdates, &QPushButton::clicked, this, &VexaSettings::OnCheckUpdates);
    connect(m_ui.btnClose, &QPushButton::clicked, this, &VexaSettings::close);
    if (m_regional) {
        m_ui.cmbLanguages->hide();
        m_ui.lblLanguage->hide();
    } else {
        connect(m_ui.cmbLanguages, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &VexaSettings::OnLanguageChanged);
        const QSignalBlocker blocker(m_ui.cmbLanguages);
        LanguageManager::Instance()->FillLanguageCombo(m_ui.cmbLanguages);
        LanguageManager::Instance()->SelectComboLanguage(m_ui.cmbLanguages, m_regional);
    }
    UpdateVersionText();
}

VexaSettings::~VexaSettings()
{
    m_storage.reset();
    ClearRows();
    delete m_versionChecker;
}

VexaSettingsItem* VexaSettings::Row(int kind) const
{
    for (VexaSettingsItem* row : m_rows) {
        if (row->Kind() == kind)
            return row;
    }
    return nullptr;
}

void VexaSettings::ClearRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

void VexaSettings::AddRow(int kind, void (VexaSettings::*slot)())
{
    auto* row = new VexaSettingsItem(kind);
    connect(row, &VexaSettingsItem::SignalAction, this, slot);
    m_rows.append(row);
}

void VexaSettings::BuildRows()
{
    ClearRows();
    const bool world = !m_regional;
    if (world)
        AddRow(AccountDetails, &VexaSettings::AccountDetailsAction);
    AddRow(DataFolders, &VexaSettings::DataFoldersAction);
    AddRow(ChangePassword, &VexaSettings::ChangePasswordAction);
    if (GetCurrentViewModeId() == k3DViewMode)
        AddRow(PresetManager, &VexaSettings::PresetManagerAction);
    AddRow(ProxySettings, &VexaSettings::ProxySettingsAction);
    if (world) {
        AddRow(Manual, &VexaSettings::ManualAction);
        AddRow(Acknowledgements, &VexaSettings::AcknowledgementsAction);
    }
    AddRow(PersonalData, &VexaSettings::PersonalDataAction);
    AddRow(LockedFiles, &VexaSettings::LockedFilesAction);
    AddRow(ShootingEvents, &VexaSettings::ProductioTrackingAction);
    if (world)
        AddRow(RemoveAccount, &VexaSettings::RemoveAccountAction);
    for (VexaSettingsItem* row : m_rows)
        m_ui.vViewLayout->addWidget(row);
}

void VexaSettings::UpdateLinkLabel()
{
    const QString website = LinksTable::Instance()->Website().toHtmlEscaped();
    m_ui.lblOrbqUrl->setText(
        QStringLiteral("<a href='%1'><span style=\"color:#000000;\">%1</a>").arg(website));
    m_ui.lblOrbqUrl->setTextInteractionFlags(Qt::TextInteractionFlags(13));
    m_ui.lblOrbqUrl->setOpenExternalLinks(true);
}

void VexaSettings::UpdateVersionText()
{
    const QString first = GetApplicationName() + GetVersionSeparator(m_regional)
                          + GetVersionLabel().replace(QLatin1String("%1"), AppVersion::String());
    const QString second =
        GetCopyrightText().replace(QLatin1String("%1"), QString::number(QDate::currentDate().year()));
    m_ui.lblVersion->setText(QStringLiteral("%1\n%2").arg(first, second));
}

QList<QList<QWidget*>> VexaSettings::RowColumns() const
{
    QList<QWidget*> icons;
    QList<QWidget*> titles;
    QList<QWidget*> buttons;
    for (VexaSettingsItem* row : m_rows) {
        icons.append(row->Form().lblIcon);
        titles.append(row->Form().frameItemTitle);
        buttons.append(row->Form().btnAction);
    }
    return {icons, titles, buttons};
}

void VexaSettings::ResetRowColumns()
{
    for (const QList<QWidget*>& column : RowColumns())
        ReleaseFixedWidths(column);
}

void VexaSettings::AlignRowColumns()
{
    for (const QList<QWidget*>& column : RowColumns())
        AlignWidths(column, 10);
}

void VexaSettings::RefreshRowColumns()
{
    ResetRowColumns();
    AlignRowColumns();
}

void VexaSettings::ApplyStyle()
{
    ApplyLargeFont(m_ui.lblTitle);
    if (!m_regional)
        ApplyComboBoxBackground(m_ui.cmbLanguages, Qt::white);
    ApplySmallTextSize(m_ui.lblVersion);
    ApplySmallTextSize(m_ui.lblOrbqUrl);
    ApplyWhitePanelStyle(m_ui.frTitle);
    ApplyWhitePanelStyle(m_ui.frView);
    ApplyLightPanelStyle(m_ui.frBtns);
    ApplyButtonStyle(m_ui.btnCheckUpdates, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_ui.btnClose, ButtonStyleDarkGrey);
}

bool VexaSettings::SignedIn()
{
    return SignInGate::Instance().EnsureSignedIn(parentWidget(), true, true) != 0;
}

void VexaSettings::AccountDetailsAction()
{
    if (!SignedIn())
        return;
    VexaAccountInfo details(RegService::Instance().GetCurrentUser(), this);
    details.Exec();
}

void VexaSettings::DataFoldersAction()
{
    VexaDataFolders folders(this, m_storage, false);
    folders.exec();
}

void VexaSettings::ChangePasswordAction()
{
    if (!SignedIn())
        return;
    VexaChangePassword dialog(this);
    dialog.exec();
}

void VexaSettings::PresetManagerAction()
{
    VexaProfilesManagement manager(this);
    manager.exec();
}

void VexaSettings::ProxySettingsAction()
{
    InternetOptionsPresenter presenter;
    presenter.Create(this);
    presenter.ShowView();
    presenter.Release();
}

void VexaSettings::ManualAction()
{
    const QString address = LinksTable::Instance()->HowTo();
    const QUrl url = Links::PageUrl(address);
    if (url.isEmpty() || Links::OpenUrl(url))
        return;
    // A machine without a web browser opens nothing and says nothing: the
    // user is given the address to open elsewhere.
    LogHub::Log(QStringLiteral("The manual could not be opened: ") + address, false);
    LinkMessageBox box(QString(),
                       TranslatorMessage::Tr(QStringLiteral("#ManualNotOpened")).arg(LinkMarkup::DownloadPage(address)),
                       this);
    ExecMessageBox(&box);
}

void VexaSettings::AcknowledgementsAction()
{
    VexaHelp::OpenGuide(DataPaths::Acknowledgements());
}

void VexaSettings::PersonalDataAction()
{
    Links::OpenSecurityPage();
}

QStringList VexaSettings::FindLockFiles(const QString& folder)
{
    QStringList found;
    QDir dir(folder);
    if (!dir.exists())
        return found;
    const QDir::Filters noLinks = QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files | noLinks, QDir::NoSort))
        found.append(file.absoluteFilePath());
    for (const QFileInfo& sub : dir.entryInfoList({QStringLiteral("*")}, QDir::Dirs | noLinks, QDir::NoSort))
        found.append(FindLockFiles(sub.absoluteFilePath()));
    return found;
}

void VexaSettings::LockedFilesAction()
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool failed = false;
    // A session open right now keeps its lock: deleting it would let a
    // second program write the same file.
    QStringList live;
    for (const QString& lock : FindLockFiles(DataPaths::VXMDir())) {
        QString holder;
        const lockfile::StaleLockOutcome outcome = lockfile::RemoveIfStale(lock, &holder);
        if (outcome == lockfile::StaleLockOutcome::Removed)
            continue;
        if (outcome == lockfile::StaleLockOutcome::Live) {
            QString file = lock;
            file.chop(5);
            live.append(TranslatorMessage::Tr(QStringLiteral("#FileMightBeLocked")).arg(file) + holder);
            continue;
        }
        failed = true;
        QApplication::restoreOverrideCursor();
        LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ")
                        + TranslatorError::Tr(QStringLiteral("Can't delete file: %1")).replace(QLatin1String("%1"), lock),
                    true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!live.isEmpty()) {
        VexaMessageBox box(QString(), live.join(QLatin1Char('\n')));
        ExecMessageBox(&box);
    } else if (!failed) {
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#LocksHaveBeenDeleted")));
        ExecMessageBox(&box);
    }
}

void VexaSettings::ProductioTrackingAction()
{
    if (!SignedIn())
        return;
    ProductionTracking dialog(this);
    dialog.exec();
}

void VexaSettings::RemoveAccountAction()
{
    Links::WriteMailTo(LinksTable::Instance()->Support());
}

void VexaSettings::OnCheckUpdates()
{
    setEnabled(false);
    m_versionChecker->CheckUpdates();
    setEnabled(true);
}

void VexaSettings::OnLanguageChanged(int index)
{
    update();
    if (index >= 0)
        LanguageManager::Instance()->SetLanguage(m_ui.cmbLanguages->itemData(index).toString(), true);
}

void VexaSettings::FitToScreen()
{
    IVexaDialogScrollArea::FitToScreen();
    // That fit measures the scrolled rows; the buttons' row under them
    // takes its own height as well, as far as the screen has room.
    const int limit = static_cast<int>(static_cast<float>(FitArea().height()) * HeightFraction());
    setFixedHeight(std::min(height() + m_ui.frBtns->sizeHint().height(), limit));
}

void VexaSettings::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(this);
        for (VexaSettingsItem* row : m_rows)
            row->Retranslate();
        ResetRowColumns();
        AlignRowColumns();
        UpdateLinkLabel();
        UpdateVersionText();
        FitToScreen();
    }
    IVexaDialogScrollArea::changeEvent(event);
}
