#include "screens/exportdialog/chooseexport/ChooseExportView.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/style/StyleAppliers.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChooseExportView::ChooseExportView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_content(new QWidget)
{
    m_ui.setupUi(m_content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    SetContent(m_content);
    setWindowTitle(m_content->windowTitle());
    KeepFixedSize();

    connect(m_ui.btnBrowseLeft, &QPushButton::clicked, this, &ChooseExportView::OnClickExportVideos);
    connect(m_ui.btnBrowseRight, &QPushButton::clicked, this, &ChooseExportView::OnClickExportPhotos);
    connect(m_ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ChooseExportView::~ChooseExportView() = default;

void ChooseExportView::ApplyStyle()
{
    ApplyLargeFont(m_ui.lblTitle);
    ApplyWhitePanelStyle(m_ui.frMain);
    ApplyLightPanelStyle(m_ui.frButtons);
    ApplyLightPanelStyle(m_ui.frUpLeft);
    ApplyLightPanelStyle(m_ui.frUpRight);
    ApplyButtonStyle(m_ui.btnCancel, ButtonStyleDarkGrey);
    for (QPushButton* button : {m_ui.btnBrowseLeft, m_ui.btnBrowseRight}) {
        ApplyButtonStyle(button, ButtonStyleWhiteBordered);
        ApplyHoverPanelStyle(button);
    }
    m_ui.lblExportPhoto->setPixmap(LoadSvgPixmap(QLatin1String(kPhotoIcon), QSize()));
    m_ui.lblExportVideo->setPixmap(LoadSvgPixmap(QLatin1String(kVideoIcon), QSize()));
}

void ChooseExportView::FitToScreen()
{
    KeepFixedSize();
}

void ChooseExportView::KeepFixedSize()
{
    setFixedSize(FixedSize());
    setBaseSize(FixedSize());
    if (m_content)
        m_content->resize(FixedSize());
}

void ChooseExportView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(m_content);
        setWindowTitle(m_content->windowTitle());
    }
    IVexaDialogWidget::changeEvent(event);
}

void ChooseExportView::OnClickExportPhotos()
{
    LogHub::LogCString("->> OnClickExportPhotos", false);
    emit SignalExportPhotos();
    accept();
    LogHub::LogCString("<<- OnClickExportPhotos", false);
}

void ChooseExportView::OnClickExportVideos()
{
    LogHub::LogCString("->> OnClickExportVideos", false);
    emit SignalExportVideos();
    accept();
    LogHub::LogCString("<<- OnClickExportVideos", false);
}
