#include "screens/settings/help/VexaHelp.h"

#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "screens/settings/help/ShowAndExec.h"
#include "screens/settings/help/VexaAbout.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/WidgetAlignment.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

VexaHelp::VexaHelp(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    m_ui.setupUi(this);
    SetContent(m_ui.frMain);
    connect(m_ui.btnAbout, &QPushButton::clicked, this, &VexaHelp::OnClickAbout);
    connect(m_ui.btnManual, &QPushButton::clicked, this, &VexaHelp::OnClickManual);
    connect(m_ui.btnAcknowledgments, &QPushButton::clicked, this, &VexaHelp::OnClickAcknowledgments);
    connect(m_ui.btnOk, &QPushButton::clicked, this, &VexaHelp::close);
}

VexaHelp::~VexaHelp() = default;

void VexaHelp::AlignColumns()
{
    AlignWidths({m_ui.btnAbout, m_ui.btnManual, m_ui.btnAcknowledgments}, 10);
    AlignWidths({m_ui.lblAbout, m_ui.lblManual, m_ui.lblAcknowledgments}, 10);
}

void VexaHelp::OpenGuide(const QString& path)
{
    // fromLocalFile rather than "file:///" + path: a Linux path already
    // starts with "/", and blanks in the program folder must be encoded.
    Links::OpenUrl(QUrl::fromLocalFile(path));
}

void VexaHelp::OnClickAbout()
{
    VexaAbout about(AppVersion::String());
    ShowAndExec(&about);
}

void VexaHelp::OnClickManual()
{
    OpenGuide(DataPaths::UserGuide());
}

void VexaHelp::OnClickAcknowledgments()
{
    OpenGuide(DataPaths::Acknowledgements());
}
