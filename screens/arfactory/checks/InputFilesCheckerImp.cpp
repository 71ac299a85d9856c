#include "screens/arfactory/checks/InputFilesCheckerImp.h"

#include "screens/arfactory/checks/FileSequenceClassifier.h"

#include "Sources/Utils/vzip/IZipArchive.h"

#include <QFileInfo>
#include <QString>

#include <unordered_map>

InputFilesCheckResult CheckInputNames(const std::vector<std::string>& names, size_t expectedCount,
                                      const std::string& preferredPrefix)
{
    InputFilesCheckResult result;
    if (names.empty()) {
        result.code = InputFilesCheckResult::kNoImages;
        return result;
    }
    // A name chosen twice keeps its last position: the frame itself keeps
    // the first occurrence, and the second is reported among the extras.
    std::unordered_map<std::string, size_t> positions;
    for (size_t i = 0; i < names.size(); ++i)
        positions[names[i]] = i;

    FileSequenceClassifier classifier(".png", false);
    classifier.SetExpectedCount(expectedCount);
    classifier.SetPreferredPrefix(preferredPrefix);
    for (const std::string& name : names)
        classifier.AddFile(name);
    SequenceSelection selection = classifier.SelectBest();

    if (selection.files.empty()) {
        result.code = InputFilesCheckResult::kNoImages;
    } else if (!selection.missingFile.empty()) {
        result.code = InputFilesCheckResult::kMissingFile;
        result.missingFile = std::move(selection.missingFile);
    } else {
        for (const std::string& name : selection.files)
            result.indices.push_back(positions.at(name));
        result.files = std::move(selection.files);
        result.code = selection.extraFiles.empty() ? InputFilesCheckResult::kComplete
                                                   : InputFilesCheckResult::kExtraFiles;
        result.extraFiles = std::move(selection.extraFiles);
    }
    return result;
}

InputFilesCheckResult CheckInputArchive(const std::string& archivePath, size_t expectedCount,
                                        const std::string& preferredPrefix)
{
    // The ZIP layer creates a missing file; the operator's folder is not
    // ours to write into, and a missing archive is one that cannot open.
    const QFileInfo file(QString::fromStdString(archivePath));
    std::shared_ptr<vzip::IZipArchive> archive;
    if (file.isFile())
        archive = vzip::OpenArchive(archivePath);
    if (!archive) {
        InputFilesCheckResult result;
        result.code = InputFilesCheckResult::kArchiveFailed;
        return result;
    }
    return CheckInputNames(archive->EntryNames(), expectedCount, preferredPrefix);
}

InputFilesCheckerImp::InputFilesCheckerImp(bool fromArchive, std::string archivePath, std::vector<std::string> files,
                                           size_t expectedCount, std::string preferredPrefix)
    : m_fromArchive(fromArchive)
    , m_archivePath(std::move(archivePath))
    , m_files(std::move(files))
    , m_expectedCount(expectedCount)
    , m_preferredPrefix(std::move(preferredPrefix))
{
}

InputFilesCheckerImp::~InputFilesCheckerImp()
{
    if (m_worker.joinable())
        m_worker.join();
}

void InputFilesCheckerImp::StartCheck(Callback callback)
{
    if (m_worker.joinable())
        m_worker.join();
    m_callback = std::move(callback);
    m_worker = std::thread([this] {
        const InputFilesCheckResult result = Check();
        if (m_callback)
            m_callback(result);
    });
}

InputFilesCheckResult InputFilesCheckerImp::Check()
{
    return m_fromArchive ? CheckInputArchive(m_archivePath, m_expectedCount, m_preferredPrefix)
                         : CheckInputNames(m_files, m_expectedCount, m_preferredPrefix);
}

std::shared_ptr<IInputFilesChecker> CreateInputFilesChecker(const std::vector<std::string>& files,
                                                            size_t expectedCount,
                                                            const std::string& preferredPrefix)
{
    if (expectedCount == 0)
        return {};
    return std::make_shared<InputFilesCheckerImp>(false, std::string(), files, expectedCount, preferredPrefix);
}

std::shared_ptr<IInputFilesChecker> CreateInputFilesChecker(const std::string& archivePath, size_t expectedCount,
                                                            const std::string& preferredPrefix)
{
    if (expectedCount == 0)
        return {};
    return std::make_shared<InputFilesCheckerImp>(true, archivePath, std::vector<std::string>(), expectedCount,
                                                  preferredPrefix);
}
