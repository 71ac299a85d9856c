/*
 * Lets the user pick a colour and a depth camera when the preferences leave that open and either
 * kind has at least two candidates. ExecIfChoiceNeeded refreshes the candidates and fills the
 * lists before deciding whether to open the dialog. A click hands the entry's identifier to
 * m_lists at once, so "Ok" only has to close.
 */
#include "Sources/Device/Dialogs/VexaChooseCamera.h"

#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {

// The identifier is kept with each entry: two cameras of one model show the
// same text.
constexpr int kIdentifierRole = Qt::UserRole;

std::string ItemIdentifier(const QListWidgetItem* item)
{
    return item ? item->data(kIdentifierRole).toString().toStdString() : std::string();
}

} // namespace

VexaChooseCamera::VexaChooseCamera(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    m_form.setupUi(this);
    SetContent(m_form.frMain);
    connect(m_form.colorCamerasList, &QListWidget::itemClicked, this, &VexaChooseCamera::OnColorCameraClicked);
    connect(m_form.depthCamerasList, &QListWidget::itemClicked, this, &VexaChooseCamera::OnDepthCameraClicked);
    connect(m_form.btnOk, &QPushButton::clicked, this, &QDialog::close);
}

VexaChooseCamera::~VexaChooseCamera() = default;

void VexaChooseCamera::SetDefaultTitle()
{
    setWindowTitle(QCoreApplication::translate("VexaDeviceList", "Connected Devices"));
}

int VexaChooseCamera::ExecIfChoiceNeeded()
{
    PreferredDeviceIds& preferred = PreferredDeviceIds::Instance();
    if (!preferred.IsChoiceOpen())
        return 0;
    // A kind that already has a preferred identifier gets its frame hidden in FillList.
    m_showColor = preferred.GetPreferredColorId().empty();
    m_showDepth = preferred.GetPreferredDepthId().empty();
    m_lists.Refresh();
    m_lists.PreselectFirst();
    // Has an effect even if the dialog stays closed, as FillList passes on the first candidate as
    // if it had been clicked.
    FillLists();
    // One colour and one depth camera return 0 without a dialog; two and one open it.
    if (m_lists.ColorCandidates().size() >= 2 || m_lists.DepthCandidates().size() >= 2)
        return exec();
    return 0;
}

void VexaChooseCamera::OnColorCameraClicked(QListWidgetItem* item)
{
    m_lists.SetColorFromIdentifier(ItemIdentifier(item));
}

void VexaChooseCamera::OnDepthCameraClicked(QListWidgetItem* item)
{
    m_lists.SetDepthFromIdentifier(ItemIdentifier(item));
}

void VexaChooseCamera::FillLists()
{
    FillList(m_showColor, m_lists.ColorCandidates(), m_form.chooseColorCameraFrame, m_form.colorCamerasList);
    FillList(m_showDepth, m_lists.DepthCandidates(), m_form.chooseDepthCameraFrame, m_form.depthCamerasList);
}

void VexaChooseCamera::FillList(bool show, const DeviceCandidateList& candidates, QFrame* frame, QListWidget* list)
{
    if (!show || candidates.empty()) {
        frame->hide();
        return;
    }
    for (const DeviceCandidate& candidate : candidates) {
        auto* item = new QListWidgetItem(DeviceChoiceLists::ShownText(candidate), list);
        item->setData(kIdentifierRole, QString::fromStdString(candidate.first));
    }
    // Exists for certain, since an empty candidate list has returned above.
    QListWidgetItem* first = list->item(0);
    list->setCurrentItem(first);
    // Setting the current item does not emit itemClicked, so it is emitted by hand to reach the
    // same slot as a real click.
    emit list->itemClicked(first);
}
