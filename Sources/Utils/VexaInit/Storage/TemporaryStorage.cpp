#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QDir>
#include <QFileInfo>

TemporaryStorage::TemporaryStorage()
    : TemporaryStorage([] { return DataPaths::TempDir(); })
{
}

TemporaryStorage::TemporaryStorage(std::function<QString()> pathSource)
    : m_pathSource(std::move(pathSource))
{
}

TemporaryStorage::~TemporaryStorage() = default;

QString TemporaryStorage::Path() const
{
    return m_pathSource();
}

bool TemporaryStorage::Create()
{
    m_folder.reset();
    const QString path = Path();
    for (int attempt = 0; attempt < kMaxAttempts && !m_folder; ++attempt) {
        const QFileInfo existing(path);
        // A link is removed itself: emptying the folder it points to could
        // delete files that are not the program's.
        if (existing.isSymLink())
            QFile::remove(path);
        else if (existing.isDir())
            QDir(path).removeRecursively();
        m_folder = vstreams::MakeTempFolder(path.toStdString());
    }
    return m_folder != nullptr;
}

std::shared_ptr<vstreams::ITempFolder> TemporaryStorage::Get()
{
    if (!m_folder)
        Create();
    return m_folder;
}
