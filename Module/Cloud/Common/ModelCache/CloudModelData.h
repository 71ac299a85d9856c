#pragma once

#include <QString>

#include <memory>

// One model of the cloud account. The cache keeps only the id, the owner and
// the local preview; the model list of the cloud fills every field but the
// preview.
struct CloudModelData
{
    CloudModelData() = default;
    CloudModelData(const QString& id, const QString& preview, const QString& owner);

    QString Id;
    QString Name;
    QString Alias;           // the model's SKU
    QString Owner;           // the account id, alias or user name
    QString Preview;         // path of a local preview image; may be empty
    QString BackgroundColor;
    QString Version;         // "c_ver"
    double UploadedAt = 0.0; // "uploadedAt" as the cloud reports it
    bool IsPrivate = false;
    bool IsDirect = false;
    bool HasAR = false;
    int UploadKind = 0;      // 0 "simple" upload, 1 any other
};

using SharedCloudModelData = std::shared_ptr<CloudModelData>;
