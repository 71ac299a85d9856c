#include "screens/exportdialog/exportformat/VexaExportFormat.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kPicture = ":/Revidovuz/icons/grey/windowIcons/3d_export.svg";

QString FormTr(const char* text)
{
    return QCoreApplication::translate("VexaExportFormat", text);
}

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* FormatButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(FormTr(text));
    button->setMinimumSize(70, 45);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

VexaExportFormat::VexaExportFormat(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("VexaExportFormat"));
    resize(580, 360);
    setMinimumSize(580, 360);
    // Each show's fit starts from no limits; this keeps the form's size.
    SetPreferredSize(QSize(580, 360));
    setWindowTitle(FormTr("Export"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildForm());
    SetContent(m_frMain);
    m_format = 2;
    connect(m_btnExport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QToolButton* button : {m_tBtnOBJ, m_tBtnSTL, m_tBtnWRL})
        connect(button, &QToolButton::clicked, this, &VexaExportFormat::FormatClicked);
}

QFrame* VexaExportFormat::BuildForm()
{
    m_frMain = Named(new QFrame(this), "frMain");
    m_frMain->setFrameShape(QFrame::NoFrame);
    auto* vlMain = new QVBoxLayout(m_frMain);
    vlMain->setObjectName(QStringLiteral("vlMain"));
    vlMain->setContentsMargins(0, 0, 0, 0);
    vlMain->setSpacing(0);

    auto* frUp = Named(new QFrame(m_frMain), "frUp");
    auto* vlUp = new QVBoxLayout(frUp);
    vlUp->setObjectName(QStringLiteral("vlUp"));
    vlUp->setSpacing(20);
    vlUp->setContentsMargins(9, 40, 9, 40);
    auto* lblImage = Named(new QLabel(frUp), "lblImage");
    lblImage->setPixmap(LoadSvgPixmap(QLatin1String(kPicture), QSize(36, 36)));
    lblImage->setAlignment(Qt::AlignCenter);
    m_lblTiltle = Named(new QLabel(FormTr("Export 3D Model"), frUp), "lblTiltle");
    m_lblTiltle->setAlignment(Qt::AlignCenter);
    auto* lblDescription = Named(new QLabel(FormTr("#ExportFormatDescription"), frUp), "lblDescription");
    lblDescription->setAlignment(Qt::AlignCenter);
    lblDescription->setWordWrap(true);
    vlUp->addWidget(lblImage);
    vlUp->addWidget(m_lblTiltle);
    vlUp->addWidget(lblDescription);

    auto* frToolBtn = Named(new QFrame(frUp), "frToolBtn");
    auto* toolLayout = new QHBoxLayout(frToolBtn);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->addItem(new QSpacerItem(100, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_frame = Named(new QFrame(frToolBtn), "frame");
    auto* buttonsRow = new QHBoxLayout(m_frame);
    buttonsRow->setContentsMargins(1, 1, 1, 1);
    buttonsRow->setSpacing(1);
    m_tBtnOBJ = FormatButton(m_frame, "tBtnOBJ", ".OBJ");
    m_tBtnSTL = FormatButton(m_frame, "tBtnSTL", ".STL");
    m_tBtnWRL = FormatButton(m_frame, "tBtnWRL", ".WRL");
    buttonsRow->addWidget(m_tBtnOBJ);
    buttonsRow->addWidget(m_tBtnSTL);
    buttonsRow->addWidget(m_tBtnWRL);
    toolLayout->addWidget(m_frame);
    toolLayout->addItem(new QSpacerItem(60, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vlUp->addWidget(frToolBtn);
    vlMain->addWidget(frUp, 275);

    m_frButtons = Named(new QFrame(m_frMain), "frButtons");
    auto* hlButtons = new QHBoxLayout(m_frButtons);
    hlButtons->setObjectName(QStringLiteral("hlButtons"));
    hlButtons->setContentsMargins(0, 25, 0, 25);
    hlButtons->addItem(new QSpacerItem(180, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnExport = Named(new QPushButton(FormTr("Export"), m_frButtons), "btnExport");
    m_btnCancel = Named(new QPushButton(FormTr("Cancel"), m_frButtons), "btnCancel");
    m_btnExport->setMinimumSize(100, 35);
    m_btnCancel->setMinimumSize(100, 35);
    hlButtons->addWidget(m_btnExport);
    hlButtons->addWidget(m_btnCancel);
    hlButtons->addItem(new QSpacerItem(180, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vlMain->addWidget(m_frButtons, 85);
    return m_frMain;
}

void VexaExportFormat::SetDefaultTitle()
{
    ApplyLargeFont(m_lblTiltle);
    ApplyButtonStyle(m_btnExport, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyLightPanelStyle(m_frame);
    ResetFormatButtons();
    Select(m_tBtnOBJ);
}

void VexaExportFormat::ResetFormatButtons()
{
    for (QToolButton* button : {m_tBtnOBJ, m_tBtnSTL, m_tBtnWRL}) {
        ClearStyleSheet(button);
        ApplyWhitePanelStyle(button);
    }
}

void VexaExportFormat::Select(QToolButton* button)
{
    ClearStyleSheet(button);
    ApplyLightPanelStyle(button);
    if (button == m_tBtnOBJ)
        m_format = 2;
    else if (button == m_tBtnSTL)
        m_format = 0;
    else if (button == m_tBtnWRL)
        m_format = 1;
}

void VexaExportFormat::FormatClicked()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    ResetFormatButtons();
    Select(button);
}
