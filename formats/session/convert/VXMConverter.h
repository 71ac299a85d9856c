#pragma once

#include "formats/vxm/IVXMContainer.h"
#include "Sources/Utils/FileLocks/IVexaLockFile.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QMetaType>

#include <functional>
#include <memory>
#include <string>

// Converts a legacy photo session into a container under the same path. The
// legacy file is copied to a temporary folder first, the container is
// written beside it under a ".zipped" name, and it replaces the legacy file
// in one rename only once it has opened as a container.
class VXMConverter
{
public:
    enum Code : int32_t {
        kMissingSource = 1,   // no source file or no temporary folder; nothing touched
        kNotConverted = 2,    // no container came of it; legacy file untouched
        kBackupFailed = 3,    // nothing touched
        kRestoreFailed = 4,   // kept for callers; the single rename never leaves the path empty
        kRemoveFailed = 5,    // kept for callers; the legacy file is no longer deleted first
        kRenameFailed = 6,    // legacy file as it was, ".zipped" file removed
        kMovedUnreadable = 7, // the path holds the new file, which does not open
        kConverted = 8,       // success: `container` is set
    };

    struct Result
    {
        int32_t code = kConverted;
        std::shared_ptr<const vstreams::ITempFolder> tempFolder;
        std::string sourcePath;
        std::string backupPath;
        std::shared_ptr<IVexaLockFile> lock;
        std::shared_ptr<vexaformat::IVXMContainer> container;
    };

    // Renames `from` over `to` in one step; replaceable by tests.
    using ReplaceFunction = std::function<bool(const std::string& from, const std::string& to)>;

    static Result Convert(std::shared_ptr<const vstreams::ITempFolder> folder, std::string path,
                          std::shared_ptr<IVexaLockFile> lock, std::function<void(double)> progress);
    static bool BackupToTempFolder(const std::shared_ptr<const vstreams::ITempFolder>& folder,
                                   const std::string& source, std::string& backupPath);
    static bool RestoreFromBackup(const std::string& sourcePath, const std::string& backupPath);

    // folder of `source` + "/" + its base name + ".zipped." + its suffix, "/" only.
    static std::string ZippedPath(const std::string& source);
    static void SetReplaceFunction(ReplaceFunction replace);
    static void RegisterMetaType();
};

Q_DECLARE_METATYPE(VXMConverter::Result)
