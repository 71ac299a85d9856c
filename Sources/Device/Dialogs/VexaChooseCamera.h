#pragma once

#include "Sources/Device/Canon/DeviceChoice/DeviceChoiceLists.h"
#include "Sources/Device/Dialogs/VexaDeviceListForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

class QFrame;
class QListWidget;
class QListWidgetItem;

// Lets the user pick the colour and the depth camera the program works with
// when more than one of a kind is connected. The choice goes into the
// process's preferred device identifiers, from which the registry selects
// its devices; the dialog creates and removes no device.
class VexaChooseCamera : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaChooseCamera(QWidget* parent = nullptr);
    ~VexaChooseCamera() override;

    // With both identifiers chosen, 0 and nothing shown. Otherwise takes the
    // registry's candidates, preselects the first of each kind still open,
    // and shows the parts of the open kinds modally when a kind has two or
    // more candidates; the modal result, or 0 when not shown.
    int ExecIfChoiceNeeded();

    // The form's title stays.
    void SetDefaultTitle() override;

    const VexaDeviceListForm& Form() const { return m_form; }

private:
    void OnColorCameraClicked(QListWidgetItem* item);
    void OnDepthCameraClicked(QListWidgetItem* item);
    void FillLists();
    void FillList(bool show, const DeviceCandidateList& candidates, QFrame* frame, QListWidget* list);

    VexaDeviceListForm m_form;
    DeviceChoiceLists m_lists;
    bool m_showColor = true;
    bool m_showDepth = true;
};
