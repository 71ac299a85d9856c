#pragma once

#include <QMetaType>
#include <QString>

// One post as the share dialog collects it and a social client publishes
// it. The dialog fills the texts, the share manager the file to post.
struct SharingData
{
    QString title;
    QString description;
    // The file to post; for a link post the link or picture address.
    QString filePath;
    // What the Sketchfab token box holds; no client reads it.
    QString apiToken;
    // Read by the Sketchfab client only.
    bool isPrivate = false;
    bool altCategory = false;
};

Q_DECLARE_METATYPE(SharingData)
