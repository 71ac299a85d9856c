/*
 * Keeps the list of cloud model records in memory, with their preview images and the XML file that
 * stores them between runs. Changes to the list stay in memory until Save is called, whereas
 * Remove deletes an image at once. One mutex guards the list and stays held during file work, so a
 * slow disk makes other callers wait. It is not recursive: a method that holds it must not call
 * another public method that locks. The signed-in user is asked for before the lock is taken.
 */
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"

#include "Module/Cloud/Common/ModelCache/ModelsFile.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>

// A function-local static is constructed once even when several threads arrive together.
CloudModelCache& CloudModelCache::Instance()
{
    static CloudModelCache cache;
    return cache;
}

// The caller must hold m_mutex for as long as it uses the iterator, since adding or erasing a
// record can invalidate it. The search reads each record without a null test; Add turns null away
// and the file reader creates every record it adds.
std::vector<SharedCloudModelData>::iterator CloudModelCache::Find(const QString& id)
{
    return std::find_if(m_models.begin(), m_models.end(),
                        [&id](const SharedCloudModelData& model) { return model->Id == id; });
}

std::vector<SharedCloudModelData>::const_iterator CloudModelCache::Find(const QString& id) const
{
    return std::find_if(m_models.begin(), m_models.end(),
                        [&id](const SharedCloudModelData& model) { return model->Id == id; });
}

void CloudModelCache::Add(const SharedCloudModelData& model)
{
    if (!model)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first record of an id wins; a later one is dropped, not merged. The record itself is
    // shared with the caller, not copied.
    if (Find(model->Id) == m_models.end())
        m_models.push_back(model);
}

QString CloudModelCache::GetPreview(const QString& id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = Find(id);
    return found == m_models.end() ? QString() : (*found)->Preview;
}

void CloudModelCache::SetPreview(const QString& id, const QString& preview)
{
    // Asked before the lock: the sign-in state has a lock of its own.
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = Find(id);
    if (found != m_models.end()) {
        (*found)->Preview = preview;
        return;
    }
    // Without a signed-in user there is no owner; an empty one would make
    // every later save refuse for users with an alias.
    if (user)
        m_models.push_back(std::make_shared<CloudModelData>(id, preview, user->id));
}

void CloudModelCache::Remove(const QString& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = Find(id);
    if (found == m_models.end())
        return;
    // The image goes first, because the path is read from the record that is erased next.
    if (IsOwnPreview((*found)->Preview))
        QFile::remove((*found)->Preview);
    m_models.erase(found);
}

QString CloudModelCache::PreviewFolder()
{
    return FixedDataPaths::ScreenShots();
}

// Decides whether Remove may delete the file: the name must carry the prefix, stay contained in
// the preview folder, and the recorded path must really point there.
bool CloudModelCache::IsOwnPreview(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.startsWith(QLatin1String(kPreviewPrefix)))
        return false;
    // The user's own screenshots share the folder; a link may lead out of it.
    std::string contained;
    if (!vpath::ContainedPath(PreviewFolder().toStdString(), name.toStdString(), contained))
        return false;
    // The checks above look at the name alone. A path such as "other/model_preview_1.png" passes
    // them, and only this comparison of whole paths turns it down; cleanPath first folds parts
    // like "a/../b".
    return QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(QDir(PreviewFolder()).absoluteFilePath(name));
}

void CloudModelCache::Load(const SharedUserInfo& user)
{
    if (!user)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared before the file is opened, so a missing or unreadable file leaves an empty cache and
    // not the previous user's records.
    m_models.clear();
    QFile file(FixedDataPaths::ModelsFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only a foreign owner is acted on; a broken document keeps what was read before the damage.
    if (modelsfile::Read(file, *user, m_models) == modelsfile::ReadResult::ForeignOwner) {
        LogHub::LogCString("Warning: trying to load models from another owner\n Model cache has been cleared", false);
        m_models.clear();
    }
}

void CloudModelCache::LoadForCurrentUser()
{
    Load(RegService::Instance().GetCurrentUser());
}

void CloudModelCache::Save(const SharedUserInfo& user)
{
    if (!user)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A single foreign record stops the whole save; the others are not written without it.
    const bool foreign = std::any_of(m_models.begin(), m_models.end(), [&user](const SharedCloudModelData& model) {
        return !modelsfile::BelongsTo(model->Owner, *user);
    });
    if (foreign) {
        LogHub::LogCString("Warning: trying to save models for another owner\n Saving stopped", false);
        return;
    }
    // Written beside the old file and renamed over it: a failed save keeps
    // the old one whole.
    QSaveFile file(FixedDataPaths::ModelsFile());
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray document = modelsfile::Write(m_models);
    // After a short write, cancelWriting drops the new file, so the stored one is not replaced by
    // a cut document.
    if (file.write(document) != document.size()) {
        file.cancelWriting();
        return;
    }
    SafeCommit(file);
}

void CloudModelCache::SaveForCurrentUser()
{
    Save(RegService::Instance().GetCurrentUser());
}

// Callers get values rather than shared pointers, so they can read them without the lock while the
// cache goes on changing.
std::vector<CloudModelData> CloudModelCache::Models() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CloudModelData> copies;
    copies.reserve(m_models.size());
    for (const SharedCloudModelData& model : m_models)
        copies.push_back(*model);
    return copies;
}
