#pragma once

#include "screens/arfactory/checks/InputFilesCheckResult.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Decides whether the files an operator brings back (a list of files or
// one ZIP archive) hold the session's frames: one numbered PNG per frame,
// numbered from 0, named after the session. Names only; no image is read.
class IInputFilesChecker
{
public:
    using Callback = std::function<void(const InputFilesCheckResult&)>;

    virtual ~IInputFilesChecker() = default;

    // Runs the check on a worker thread and calls back there. Waits for a
    // previous worker first, so it must not be called from the callback.
    virtual void StartCheck(Callback callback) = 0;
    // The same check on the caller's thread.
    virtual InputFilesCheckResult Check() = 0;
};

// List form: file names in UTF-8. Empty when expectedCount is 0.
std::shared_ptr<IInputFilesChecker> CreateInputFilesChecker(const std::vector<std::string>& files,
                                                            size_t expectedCount,
                                                            const std::string& preferredPrefix);
// Archive form: the entries of the ZIP archive are listed, never extracted.
// Empty when expectedCount is 0.
std::shared_ptr<IInputFilesChecker> CreateInputFilesChecker(const std::string& archivePath, size_t expectedCount,
                                                            const std::string& preferredPrefix);

// The check of a list of names, as both forms run it.
InputFilesCheckResult CheckInputNames(const std::vector<std::string>& names, size_t expectedCount,
                                      const std::string& preferredPrefix);
// The archive form's check without a checker object.
InputFilesCheckResult CheckInputArchive(const std::string& archivePath, size_t expectedCount,
                                        const std::string& preferredPrefix);
