#pragma once

#include <QString>

#include <memory>
#include <vector>

class SettingsNode;

// One rendering of the mesh in a composition: its display flags, the size
// it is rendered at and the region of the background it is fitted into.
struct ScreenshotPart
{
    bool solid = false;
    bool textured = false;
    bool wireframe = false;
    bool lighted = false;
    int resolutionX = 0;
    int resolutionY = 0;
    int regionX = 0;
    int regionY = 0;
    int regionWidth = 0;
    int regionHeight = 0;
};

// A named picture: a background (a path under the program folder) and the
// renderings pasted into it, in order.
class ScreenshotComposition
{
public:
    // One direct child of the "VexaScreenshot" section: its own text is the
    // background; "PartCount" parts are read from "Parts", each from the
    // node "ScreenShotPart<i>" for i below the count; missing part nodes are
    // skipped and missing keys read as the store's empty values.
    static std::unique_ptr<ScreenshotComposition> FromSettings(const SettingsNode& node);

    QString GetName() const { return m_name; }
    const QString& GetBackground() const { return m_background; }
    const std::vector<std::unique_ptr<ScreenshotPart>>& GetParts() const { return m_parts; }

private:
    QString m_name;
    QString m_background;
    std::vector<std::unique_ptr<ScreenshotPart>> m_parts;
};
