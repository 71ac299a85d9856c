#include "screens/settings/settingsscreen/VexaSettings.h"

#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"
#include "screens/settings/datafolders/VexaDataFolders.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

VexaSettings::VexaSettings(QWidget* parent, std::shared_ptr<TemporaryStorage> storage)
    : QDialog(parent)
    , m_storage(std::move(storage))
    , m_dataFolders(new QPushButton(QCoreApplication::translate("VexaSettings", "Data folders"), this))
    , m_presetManager(new QPushButton(QCoreApplication::translate("VexaSettings", "Preset manager"), this))
    , m_close(new QPushButton(QCoreApplication::translate("VexaSettings", "Close"), this))
{
    setObjectName(QStringLiteral("VexaSettings"));
    setWindowTitle(QCoreApplication::translate("VexaSettings", "Settings"));
    m_dataFolders->setObjectName(QStringLiteral("btnDataFolders"));
    m_presetManager->setObjectName(QStringLiteral("btnPresetManager"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dataFolders);
    layout->addWidget(m_presetManager);
    layout->addWidget(m_close);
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
