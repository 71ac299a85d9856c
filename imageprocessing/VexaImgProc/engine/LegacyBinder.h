#pragma once

#include <QObject>

namespace VexaImgProc {

// The engine's signals towards the editors and the preview. The engine
// emits the two "FromLib" signals after replacing its curve or levels from
// outside the editors (adjustments read from a file, a colour reset).
class LegacyBinder : public QObject
{
    Q_OBJECT
public:
    explicit LegacyBinder(QObject* parent = nullptr);

    // Asks the preview to show the edited image with the current colour
    // settings. Without a preview renderer attached this announces the
    // change through SignalImageChanged, which is what the preview and the
    // histogram sources listen to.
    void UpdatePreview();
    // How many preview updates were asked for.
    int PreviewUpdateCount() const { return m_previewUpdates; }

signals:
    void SignalImageChanged();
    void SignalUpdateHistogram();
    void SignalUpdateCurvesFromLib();
    void SignalUpdateLevelsFromLib();

private:
    int m_previewUpdates = 0;
};

} // namespace VexaImgProc
