#pragma once

#include "Module/Cloud/Common/ModelCache/CloudModelData.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

#include <mutex>
#include <vector>

// Which cloud models belong to the signed-in user and where their local
// previews lie, kept across runs in "models.xml" in the data folder. Records
// carry their owner: the cache neither loads nor saves records of another
// account than the one it is asked to work for. Every operation takes the
// one lock for its whole run, file work included; any thread.
class CloudModelCache
{
public:
    // The process-wide cache, created empty on first use.
    static CloudModelCache& Instance();

    CloudModelCache() = default;
    CloudModelCache(const CloudModelCache&) = delete;
    CloudModelCache& operator=(const CloudModelCache&) = delete;

    // Appends the record unless it is null or its id is cached already.
    void Add(const SharedCloudModelData& model);
    // The preview path of the model, empty when it is not cached.
    QString GetPreview(const QString& id) const;
    // Replaces the preview path of a cached model, or records a new model
    // owned by the signed-in user (nothing when nobody is signed in). The
    // file is not written.
    void SetPreview(const QString& id, const QString& preview);
    // Forgets the model and deletes its preview file (a failure to delete is
    // ignored) when it is one of the cache's own: a "model_preview_" file
    // right in PreviewFolder. The path comes from "models.xml", which names
    // whatever it holds. The file is not written.
    void Remove(const QString& id);

    // Where the previews of cloud models are saved.
    static QString PreviewFolder();
    static constexpr const char* kPreviewPrefix = "model_preview_";

    // Replaces the records by the file's for the user. A record of another
    // account logs a warning and leaves the cache empty; a damaged file keeps
    // the records before the damage. A null user changes nothing.
    void Load(const SharedUserInfo& user);
    void LoadForCurrentUser();
    // Writes the records for the user, replacing the file only once the new
    // one is complete. A record of another account logs a warning and leaves
    // the file as it was. A null user changes nothing.
    void Save(const SharedUserInfo& user);
    void SaveForCurrentUser();

    // Copies of the records, in order.
    std::vector<CloudModelData> Models() const;

private:
    static bool IsOwnPreview(const QString& path);
    std::vector<SharedCloudModelData>::iterator Find(const QString& id);
    std::vector<SharedCloudModelData>::const_iterator Find(const QString& id) const;

    mutable std::mutex m_mutex;
    std::vector<SharedCloudModelData> m_models;
};
