#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"

#include "widgets/style/ApplicationStyleTexts.h"

#include <QPushButton>

VexaImportedMeshSettings::VexaImportedMeshSettings(QWidget* parent)
    : QFrame(parent)
{
    m_ui.setupUi(this);
    setStyleSheet(styleSheet() + ApplyFontSizeStyle() + ApplyPushButtonPaddings(true));
    connect(m_ui.btnFlipX, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipXClicked);
    connect(m_ui.btnFlipY, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipYClicked);
    connect(m_ui.btnFlipZ, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipZClicked);
    connect(m_ui.btnVerticalX, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalSetVerticalXClicked);
    connect(m_ui.btnVerticalZ, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalSetVerticalZClicked);
}

VexaImportedMeshSettings::~VexaImportedMeshSettings() = default;

void VexaImportedMeshSettings::SetButtonsVisible(bool visible)
{
    for (QPushButton* button : {m_ui.btnFlipX, m_ui.btnFlipY, m_ui.btnFlipZ, m_ui.btnVerticalX, m_ui.btnVerticalZ})
        button->setVisible(visible);
}

void VexaImportedMeshSettings::Retranslate()
{
    m_ui.retranslateUi(this);
}
