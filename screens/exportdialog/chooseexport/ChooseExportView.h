#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QPushButton;

// Asks whether to export photos or videos of the current 3D View, reports
// the choice and closes. The slot and signal names of the two buttons are
// crossed, as every caller expects: "Export photo" (btnBrowseLeft) runs
// OnClickExportVideos and emits SignalExportVideos, which callers answer
// with the photo export; "Export video" (btnBrowseRight) the other way
// round.
class ChooseExportView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ChooseExportView(QWidget* parent);
    ~ChooseExportView() override;

    QPushButton* PhotoButton() const { return m_browseLeft; }
    QPushButton* VideoButton() const { return m_browseRight; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void SignalExportPhotos();
    void SignalExportVideos();

public slots:
    void OnClickExportPhotos();
    void OnClickExportVideos();

private:
    QPushButton* m_browseLeft;
    QPushButton* m_browseRight;
    QPushButton* m_cancel;
};
