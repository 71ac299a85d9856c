/*
 * Shows a dialog whose radio buttons choose a paper size: a signal mapper turns each click into
 * its number, which OnMapped stores for GetPaper to return.
 */
#include "screens/calibration/canon/VexaPaperSize.h"

#include "widgets/dialogs/DialogFlags.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalMapper>

VexaPaperSize::VexaPaperSize()
    : IVexaDialogWidget(nullptr, DefaultDialogFlags)
{
    m_ui.setupUi(this);
    SetContent(m_ui.frMain);
    // The styled base names its windows after the program: the form's title
    // goes on again.
    m_ui.retranslateUi(this);
    m_paper = B4;
    // setChecked does not emit clicked, so m_paper is set separately and the two must name the
    // same size.
    m_ui.radioButtonB4->setChecked(true);
    ConnectSignals();
}

void VexaPaperSize::ConnectSignals()
{
    m_mapper = new QSignalMapper(this);
    const struct
    {
        QRadioButton* button;
        int paper;
    } choices[] = {{m_ui.radioButtonA4, A4}, {m_ui.radioButtonB4, B4}, {m_ui.radioButtonCS, CustomSize}};
    for (const auto& choice : choices) {
        // The mapper emits mappedInt only for senders it has a mapping for.
        m_mapper->setMapping(choice.button, choice.paper);
        connect(choice.button, &QRadioButton::clicked, m_mapper, QOverload<>::of(&QSignalMapper::map));
    }
    connect(m_mapper, &QSignalMapper::mappedInt, this, &VexaPaperSize::OnMapped);
    connect(m_ui.btnOKPS, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui.btnCancelPS, &QPushButton::clicked, this, &QDialog::reject);
}

void VexaPaperSize::OnClickCS() {}

void VexaPaperSize::OnMapped(int paper)
{
    m_paper = paper;
}
