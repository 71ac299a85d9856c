#pragma once

#include "Sources/Utils/PhotoExport/PhotoExportService.h"

#include <QWidget>

#include <memory>
#include <vector>

class QProgressBar;

// What the photo export dialog hands back.
struct PhotoExportChoice
{
    bool accepted = false;
    int width = 0;
    int height = 0;
    // One per angle row; a negative angle is not exported.
    std::vector<revidovuz::PhotoExportItem> items;
};

// The 3D View player screen, so far its photo export: the export runs on the
// service's thread, and its progress and outcome come back to the GUI thread
// as the progress display's value and SignalCompletePhotoExport.
class VexaShowView : public QWidget
{
    Q_OBJECT

public:
    explicit VexaShowView(QWidget* parent = nullptr);
    ~VexaShowView() override;

    // Starts the export of the engine's current series when the dialog was
    // accepted with a positive size; false when nothing was started.
    bool OnPhotoExportChosen(const PhotoExportChoice& choice);
    QProgressBar* ProgressDisplay() const { return m_progress; }

signals:
    void SignalCompletePhotoExport(bool succeeded);

private:
    QProgressBar* m_progress;
    // Destroyed first, so a running export ends before the widgets go.
    std::unique_ptr<revidovuz::PhotoExportService> m_photoExport;
};
