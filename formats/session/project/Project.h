#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A project: named parts that store themselves in streams, an undo history
// of the tracked parts' states, a saved baseline and a project file that
// holds every part.
namespace vproject {

using Part = std::shared_ptr<vstreams::IStreamable>;

struct ProjectData
{
    std::map<std::string, Part> parts;
};

// A stretch of a stream: offset -1, length 0 when empty.
struct Extent
{
    int64_t offset = -1;
    int64_t length = 0;
    bool operator==(const Extent& other) const { return offset == other.offset && length == other.length; }
    bool operator!=(const Extent& other) const { return !(*this == other); }
};

class IHistory
{
public:
    virtual ~IHistory() = default;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual bool RevertToSaved() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual bool CanRevertToSaved() const = 0;
    virtual uint64_t GetCurrentStep() const = 0;
    virtual uint64_t GetStepCount() const = 0;
    virtual int64_t GetHistorySize() const = 0;
    virtual bool GoToStep(uint64_t index) = 0;
};

// WriteTo and ReadFrom write and read the project file; Write and Read are
// the same operations under the project's own names.
class IProject : public vstreams::IStreamable
{
public:
    bool Write(std::shared_ptr<vstreams::IStream> stream) { return WriteTo(std::move(stream)); }
    bool Read(std::shared_ptr<vstreams::IStream> stream) { return ReadFrom(std::move(stream)); }
    virtual std::shared_ptr<IHistory> GetHistory() = 0;
    virtual Part GetStaticPart(const std::string& name) const = 0;
    virtual Part GetTrackedPart(const std::string& name) const = 0;
    virtual bool MarkSaved() = 0;
    virtual bool IsSaved() const = 0;
    virtual bool Commit(const std::vector<std::string>& names) = 0;
    virtual bool CommitPart(const std::string& name) = 0;
};

class IProjectBuilder
{
public:
    virtual ~IProjectBuilder() = default;
    virtual void AddStaticPart(const std::string& name, Part part) = 0;
    virtual void AddTrackedPart(const std::string& name, Part part) = 0;
    // Empty when step 0 cannot be recorded (no tracked part wrote a byte)
    // or the baseline cannot be stored.
    virtual std::shared_ptr<IProject> Build(const std::string& magic,
                                            std::shared_ptr<vstreams::IStream> historyStream,
                                            std::shared_ptr<vstreams::IStream> baselineStream) = 0;
};

std::shared_ptr<IProjectBuilder> MakeProjectBuilder();

} // namespace vproject
