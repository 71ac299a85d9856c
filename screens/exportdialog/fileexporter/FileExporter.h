#pragma once

#include "viewmodes/host/IVexaToolBar.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

#include <QToolButton>

// Shows exactly the file-bar buttons of the mode a screen asks for (0 hides
// the bar). Modes 2, 3 and 4 leave one button as the mode before set it;
// "btnExportToVive" follows General "ViveExport" and "btnARDebug" needs
// "SecretARMode". A button the bar does not know is skipped in every mode.
class FileExporter : public QObject, public IFileExporter
{
    Q_OBJECT
public:
    enum Button
    {
        Open, Save, SaveAs, Upload, Export, Options, Cloud, ExportToVive, Batch, ExportCommon, ARFactory,
        ImportObj, ImportFiles, ImportPhotos, Load3DView, ARDebug, ShareVideo, ButtonCount
    };

    explicit FileExporter(std::shared_ptr<IVexaToolBar> bar);

    void SetMode(int kind) override;
    void SetEnabled(bool enabled) override;
    int Mode() const { return m_mode; }
    QToolButton* ButtonWidget(Button button) const { return m_buttons[button]; }

private:
    void SetButtonVisible(Button button, bool visible);

    std::shared_ptr<IVexaToolBar> m_bar;
    std::array<QPointer<QToolButton>, ButtonCount> m_buttons;
    int m_mode = 0;
};
