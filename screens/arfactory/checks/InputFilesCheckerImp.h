#pragma once

#include "screens/arfactory/checks/IInputFilesChecker.h"

#include <thread>

class InputFilesCheckerImp : public IInputFilesChecker
{
public:
    InputFilesCheckerImp(bool fromArchive, std::string archivePath, std::vector<std::string> files,
                         size_t expectedCount, std::string preferredPrefix);
    ~InputFilesCheckerImp() override;

    void StartCheck(Callback callback) override;
    InputFilesCheckResult Check() override;

private:
    std::thread m_worker;
    Callback m_callback;
    const bool m_fromArchive;
    const std::string m_archivePath;
    const std::vector<std::string> m_files;
    const size_t m_expectedCount;
    const std::string m_preferredPrefix;
};
