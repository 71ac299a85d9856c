#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vstreams {
class ITempFolder;
}

// The owner of the program's temporary folder "VelmoraTemp" in the cache
// folder. Start-up makes one and hands it by shared pointer to the main
// window, which passes it on to the screens that need scratch files. The
// folder's directory is removed once the storage and every file handed out
// from it are gone. GUI thread only.
class TemporaryStorage
{
public:
    static constexpr int kMaxAttempts = 11;

    // Over DataPaths::TempDir.
    TemporaryStorage();
    // Over a path given by a function asked at each Create (tests).
    explicit TemporaryStorage(std::function<QString()> pathSource);
    ~TemporaryStorage();
    TemporaryStorage(const TemporaryStorage&) = delete;
    TemporaryStorage& operator=(const TemporaryStorage&) = delete;

    // Drops the current folder and makes a fresh, empty one: whatever exists
    // at the path is removed first, at most kMaxAttempts times. True when a
    // folder exists afterwards.
    bool Create();
    // The current folder; Create first when there is none. Empty when that
    // fails: every caller must cope with it.
    std::shared_ptr<vstreams::ITempFolder> Get();
    // The path Create makes the folder at.
    QString Path() const;

private:
    std::function<QString()> m_pathSource;
    std::shared_ptr<vstreams::ITempFolder> m_folder;
};
