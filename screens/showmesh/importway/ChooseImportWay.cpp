/*
 * Wires three buttons to the two ways a choice can end. Either browse button emits its own signal
 * and then accepts the dialog, while Cancel rejects it without a signal, so a caller must connect
 * to the signals to learn which import was picked.
 */
#include "screens/showmesh/importway/ChooseImportWay.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

ChooseImportWay::ChooseImportWay(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // setupUi creates the widgets, so it has to run before anything else reads m_ui.
    m_ui.setupUi(this);
    SetContent(m_ui.frMain);

    connect(m_ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui.btnBrowseLeft, &QPushButton::clicked, this, &ChooseImportWay::OnClickImportPhotos);
    connect(m_ui.btnBrowseRight, &QPushButton::clicked, this, &ChooseImportWay::OnClickImportMesh);
}

ChooseImportWay::~ChooseImportWay() = default;

void ChooseImportWay::SetDefaultTitle()
{
    ApplyLargeFont(m_ui.lblTitle);
    ApplySmallFontSize(m_ui.lblDescription, QColor(120, 120, 120));
    ApplyWhitePanelStyle(m_ui.frMain);
    for (QFrame* panel : {m_ui.frButtons, m_ui.frUpLeft, m_ui.frUpRight})
        ApplyLightPanelStyle(panel);
    ApplyButtonStyle(m_ui.btnCancel, ButtonStyleDarkGrey);
    for (QPushButton* browse : {m_ui.btnBrowseLeft, m_ui.btnBrowseRight}) {
        ApplyButtonStyle(browse, ButtonStyleWhiteBordered);
        ApplyHoverPanelStyle(browse);
    }
}

void ChooseImportWay::ApplyStyle()
{
    // Replaces nothing but the main frame's look; the inner panels and buttons are styled in
    // SetDefaultTitle.
    ApplyBorderedPanelStyle(m_ui.frMain);
}

void ChooseImportWay::OnClickImportPhotos()
{
    LogHub::LogCString("->> OnClickImportPhotos", false);
    // The signal goes out before accept, so a directly connected slot runs to its end while the
    // dialog has not yet been accepted.
    emit SignalImportPhotos();
    accept();
    LogHub::LogCString("<<- OnClickImportPhotos", false);
}

void ChooseImportWay::OnClickImportMesh()
{
    LogHub::LogCString("->> OnClickImportMesh", false);
    emit SignalImportMesh();
    accept();
    LogHub::LogCString("<<- OnClickImportMesh", false);
}
