#pragma once

#include "GUI/ui/chooseexport/ChooseExportWayForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QSize>

class QPushButton;

// Asks whether to export photos or videos of the current 3D View, reports
// the choice and closes. The slot and signal names of the two buttons are
// crossed, as every caller expects: "Export photo" (btnBrowseLeft) runs
// OnClickExportVideos and emits SignalExportVideos, which callers answer
// with the photo export; "Export video" (btnBrowseRight) the other way
// round. Cancel or closing the window reports nothing. Fixed at 582 x 435.
class ChooseExportView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPhotoIcon = ":/Revidovuz/icons/grey/export/photo.svg";
    static constexpr const char* kVideoIcon = ":/Revidovuz/icons/grey/export/video.svg";

    explicit ChooseExportView(QWidget* parent);
    ~ChooseExportView() override;

    // Keeps the form's own title in place of the application's.
    void SetDefaultTitle() override {}
    void ApplyStyle() override;
    // The size stays fixed whatever the content measures.
    void FitToScreen() override;

    static QSize FixedSize() { return QSize(582, 435); }
    const ChooseExportWayForm& Form() const { return m_ui; }
    QPushButton* PhotoButton() const { return m_ui.btnBrowseLeft; }
    QPushButton* VideoButton() const { return m_ui.btnBrowseRight; }
    QPushButton* CancelButton() const { return m_ui.btnCancel; }

signals:
    void SignalExportPhotos();
    void SignalExportVideos();

public slots:
    void OnClickExportPhotos();
    void OnClickExportVideos();

protected:
    void changeEvent(QEvent* event) override;

private:
    void KeepFixedSize();

    ChooseExportWayForm m_ui;
    QWidget* m_content = nullptr;
};
