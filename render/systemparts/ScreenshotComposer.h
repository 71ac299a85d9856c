#pragma once

#include <QImage>
#include <QString>

class MeshMode;
class SettingsStore;

// The named screenshot compositions of the "VexaScreenshot" settings: a
// background picture (a path under the program folder) and numbered parts,
// each a mesh screenshot with its own switches and resolution, drawn scaled
// into its region of the background. GUI thread only (it renders).
class ScreenshotComposer
{
public:
    static constexpr int kMaxParts = 64;
    static constexpr int kMaxSide = 8192;

    // The process-wide composer over the process-wide settings and the
    // render record's mesh mode (none before the record is built).
    static ScreenshotComposer& Instance();

    // Neither is owned; both outlive the composer. Without a mesh mode the
    // render record's is used.
    ScreenshotComposer(SettingsStore* store, MeshMode* meshMode);

    // False, leaving the image untouched, when no composition has that name
    // or a part cannot be rendered; otherwise the composition replaces the
    // image. Without its background picture the parts are drawn on white,
    // on a canvas that holds every region.
    bool Compose(const QString& name, QImage& image);
    // Composes into a new image and saves it (quality 100, format from the
    // suffix, written atomically). False when composing or saving failed;
    // no file is left then.
    bool Save(const QString& name, const QString& path);

private:
    MeshMode* Mesh() const;

    SettingsStore* m_store;
    MeshMode* m_meshMode;
};
