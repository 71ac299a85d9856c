#include "screens/cloud/upload/VexaUpdateAccessDlg.h"

#include "widgets/choosers/ComboBoxAccess.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VexaUpdateAccessDlg::VexaUpdateAccessDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateAccessDialog"));
    setWindowTitle(tr("Change Listing Type"));
    setModal(true);
    m_access = new ComboBoxAccess(this);
    m_access->setObjectName(QStringLiteral("access"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Listing type"), this));
    layout->addWidget(m_access);
    layout->addWidget(buttons);
}

void VexaUpdateAccessDlg::SetAccess(int access)
{
    m_access->setCurrentIndex(access >= 0 && access <= 2 ? access : 0);
}

int VexaUpdateAccessDlg::GetAccess() const
{
    return m_access->currentIndex();
}
