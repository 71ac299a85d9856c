#pragma once

#include <QObject>

namespace VexaImgProc {

class ImgProcLib;

// The engine's signals towards the curves and levels editors. The engine
// emits the two "FromLib" signals after replacing its curve or levels from
// outside the editors (a profile applied, a session loaded, a colour reset).
// SignalImageChanged and SignalUpdateHistogram are there to connect to.
class LegacyBinder : public QObject
{
    Q_OBJECT
public:
    explicit LegacyBinder(ImgProcLib* engine = nullptr);

    // Asks the preview renderer to upload the current image again, with the
    // current colour settings; the editors' binders call it after every
    // change. Without a renderer (an engine used without the viewer) it does
    // nothing more than count.
    void RefreshPreview();
    // How many refreshes were asked for.
    int PreviewUpdateCount() const { return m_previewUpdates; }

signals:
    void SignalImageChanged();
    void SignalUpdateHistogram();
    void SignalUpdateCurvesFromLib();
    void SignalUpdateLevelsFromLib();

private:
    ImgProcLib* m_engine;
    int m_previewUpdates = 0;
};

} // namespace VexaImgProc
