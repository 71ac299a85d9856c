#include "screens/settings/items/VexaSettingsItem.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "widgets/icons/SvgLoading.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QtGlobal>

namespace {

// "ProxyType" 2 is the proxy turned off, also when nothing was stored yet.
constexpr int kProxyOff = 2;

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaSettings", text);
}

} // namespace

VexaSettingsItem::VexaSettingsItem(int kind, QWidget* parent)
    : QFrame(parent)
    , m_kind(kind)
{
    Q_INIT_RESOURCE(settings_icons);
    m_ui.setupUi(this);
    m_ui.frMain->setMouseTracking(true);
    Retranslate();
    // The screen's action first, so the proxy row reads the stored choice.
    connect(m_ui.btnAction, &QPushButton::clicked, this, &VexaSettingsItem::SignalAction);
    connect(m_ui.btnAction, &QPushButton::clicked, this, &VexaSettingsItem::LocalAction);
}

VexaSettingsItem::~VexaSettingsItem() = default;

void VexaSettingsItem::Fill(const char* title, const char* description, const char* button, const char* icon)
{
    m_ui.lblTitle->setText(Tr(title));
    m_ui.lblDescription->setText(description[0] == '#' ? TranslatorMessage::Tr(QString::fromLatin1(description))
                                                        : Tr(description));
    m_ui.btnAction->setText(Tr(button));
    m_ui.lblIcon->setPixmap(
        LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/settings/") + QLatin1String(icon), QSize()));
}

void VexaSettingsItem::Retranslate()
{
    switch (m_kind) {
    case AccountDetails:
        Fill("Account Details", "Edit your account information", "Edit details", "account_details.svg");
        break;
    case DataFolders:
        Fill("Data folders", "Change the default save folder", "Change folders", "data_folders.svg");
        break;
    case ChangePassword:
        Fill("Change password", "Change or reset your current password", "Change or reset", "change_password.svg");
        break;
    case PresetManager:
        Fill("Preset manager", "Change presets", "Change presets", "preset_manager.svg");
        break;
    case ProxySettings:
        UpdateProxyRow();
        break;
    case Manual:
        Fill("Manual", "Show manual", "Learn manual", "manual.svg");
        break;
    case Acknowledgements:
        Fill("Acknowledgments", "Show Acknowledgments", "Open PDF file", "acknowledgements.svg");
        break;
    case PersonalData:
        Fill("Personal data", "Download personal data", "Download", "personal_data.svg");
        break;
    case LockedFiles:
        Fill("Locked .vxm files", "Clear locked .vxm files", "Clear locks", "lock_files.svg");
        break;
    case ShootingEvents:
        Fill("Events for shooting", "Add or change events", "Change events", "events.svg");
        break;
    case RemoveAccount:
        Fill("Remove account", "Contact the support to remove your account", "Remove", "remove_account.svg");
        break;
    default:
        qt_assert("Wrong SettingsItemType", "VexaSettingsItem", 68);
    }
    SetIdleStyle();
}

void VexaSettingsItem::UpdateProxyRow()
{
    const bool off = UserSettings::Instance()->GetInt(QStringLiteral("ProxyType"), kProxyOff) == kProxyOff;
    Fill("Proxy settings", off ? "#ProxyTurnedOff" : "#ProxyTurnedOn", "Use proxy", "proxy_settings.svg");
}

void VexaSettingsItem::LocalAction()
{
    if (m_kind == ProxySettings)
        UpdateProxyRow();
}

void VexaSettingsItem::SetIdleStyle()
{
    setStyleSheet(QString());
    m_ui.btnAction->setStyleSheet(QStringLiteral(
        "background-color: rgb(241, 242, 242); border: 1px solid rgb(241, 242, 242); color: black;"));
}

bool VexaSettingsItem::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QFrame {background-color: rgb(241, 242, 242);}"));
        m_ui.btnAction->setStyleSheet(QStringLiteral("background-color: black; border-color: black; color: white;"));
        return true;
    case QEvent::Leave:
    case QEvent::WindowDeactivate:
        setCursor(Qt::ArrowCursor);
        SetIdleStyle();
        return true;
    default:
        return QFrame::event(event);
    }
}
