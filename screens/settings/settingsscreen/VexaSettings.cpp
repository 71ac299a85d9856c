#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountinfo/VexaAccountInfo.h"
#include "screens/account/changepassword/VexaChangePassword.h"
#include "screens/settings/datafolders/VexaDataFolders.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

VexaSettings::VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage)
    : QDialog(parent)
    , m_storage(std::move(storage))
    , m_accountDetails(new QPushButton(QCoreApplication::translate("VexaSettings", "Account Details"), this))
    , m_changePassword(new QPushButton(QCoreApplication::translate("VexaSettings", "Change password"), this))
    , m_dataFolders(new QPushButton(QCoreApplication::translate("VexaSettings", "Data folders"), this))
    , m_presetManager(new QPushButton(QCoreApplication::translate("VexaSettings", "Preset manager"), this))
    , m_close(new QPushButton(QCoreApplication::translate("VexaSettings", "Close"), this))
{
    setObjectName(QStringLiteral("VexaSettings"));
    setWindowTitle(QCoreApplication::translate("VexaSettings", "Settings"));
    m_accountDetails->setObjectName(QStringLiteral("btnAccountDetails"));
    m_changePassword->setObjectName(QStringLiteral("btnChangePassword"));
    m_dataFolders->setObjectName(QStringLiteral("btnDataFolders"));
    m_presetManager->setObjectName(QStringLiteral("btnPresetManager"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_accountDetails);
    layout->addWidget(m_changePassword);
    layout->addWidget(m_dataFolders);
    layout->addWidget(m_presetManager);
    layout->addWidget(m_close);
    connect(m_accountDetails, &QPushButton::clicked, this, &VexaSettings::OpenAccountDetails);
    connect(m_changePassword, &QPushButton::clicked, this, &VexaSettings::OpenChangePassword);
    connect(m_dataFolders, &QPushButton::clicked, this, &VexaSettings::OpenDataFolders);
    connect(m_presetManager, &QPushButton::clicked, this, &VexaSettings::OpenPresetManager);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

VexaSettings::~VexaSettings() = default;

void VexaSettings::OpenDataFolders()
{
    VexaDataFolders folders(this, m_storage, false);
    folders.exec();
}

void VexaSettings::OpenPresetManager()
{
    VexaProfilesManagement manager(nullptr);
    manager.exec();
}

void VexaSettings::OpenAccountDetails()
{
    if (SignInGate::Instance().EnsureSignedIn(parentWidget(), true, true) == 0)
        return;
    VexaAccountInfo details(RegService::Instance().GetCurrentUser(), this);
    details.Exec();
}

void VexaSettings::OpenChangePassword()
{
    if (SignInGate::Instance().EnsureSignedIn(parentWidget(), true, true) == 0)
        return;
    VexaChangePassword dialog(this);
    dialog.exec();
}
