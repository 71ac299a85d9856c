#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class OrbFusion;
class OrbTexturedMesh;
class Preset;

// How the filling screen showed the model: the order screen previews it the
// same way. The render option is passed on to the render system untouched.
struct PrintView
{
    int renderOption = 0;
    float firstAngle = 0.0f;
    float secondAngle = 0.0f;
};

// The hand-over record of a 3D-print order: the scan result screen fills it
// as a whole just before it asks for the order screen, which reads it when
// it opens. It keeps the fusion and the packed file alive in between.
struct PrintJob
{
    enum Kind { kEmpty = 0, kImportedModel = 1, kFusedScan = 2 };

    // The one job, made empty on first use and never destroyed.
    static PrintJob& Instance();

    // A file name, the kind's mesh and a source.
    bool IsValid() const;
    void Reset();

    int kind = kEmpty;
    std::shared_ptr<OrbTexturedMesh> importedModel;
    std::shared_ptr<OrbFusion> fusion;
    // The filling screen's object; not owned.
    const void* source = nullptr;
    std::shared_ptr<QByteArray> fileData;
    QString fileName;
    // A copy of the filling screen's view record, so that it cannot outlive
    // the screen that made it; none previews with the display's own view.
    std::shared_ptr<const PrintView> view;
    // A copy of the preset the scan was made with.
    std::shared_ptr<Preset> preset;
};
