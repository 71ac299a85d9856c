#pragma once

#include "render/systemparts/ScreenshotComposition.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class MeshMode;
class SettingsStore;

// The sharing pictures of the "VexaScreenshot" settings: each composition
// pastes renderings of whatever the mesh mode shows, each with its own
// display flags and size, cropped to the mesh and fitted into a region of a
// designed background. The compositions are read from the settings again on
// every Compose, so new layouts need no code. GUI thread only (it renders).
class ScreenshotComposer
{
public:
    // Over the process-wide settings and the render record's mesh mode;
    // loaded on first use.
    static ScreenshotComposer& Instance();

    // Neither is owned; both outlive the composer. Without a mesh mode the
    // render record's is used.
    ScreenshotComposer(SettingsStore* store, MeshMode* meshMode);

    // Drops every composition and reads the section again.
    void Load();
    // The first composition of that exact name, or null.
    const ScreenshotComposition* Find(const QString& name) const;
    // Null outside 0 .. count - 1.
    const ScreenshotComposition* GetComposition(int index) const;
    int GetCompositionCount() const { return int(m_compositions.size()); }

    // Fills the output with the named composition. False, the output
    // untouched, for an unknown name or a background that cannot be read;
    // false also when a rendering fails or a region collapses in the
    // background, the parts before it already pasted into the output.
    bool Compose(const QString& name, QImage& output);
    // Composes into a new image and writes it in the format of the file
    // name's suffix at quality 100, through a temporary file renamed over
    // the target: a failed compose or write leaves an existing file as it
    // was. False then.
    bool SaveComposition(const QString& name, const QString& path);

private:
    MeshMode* Mesh() const;

    SettingsStore* m_store;
    MeshMode* m_meshMode;
    std::vector<std::unique_ptr<ScreenshotComposition>> m_compositions;
};
