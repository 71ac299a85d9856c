/*
 * Declares the project and its undo history, two classes that work on shared state. Project owns
 * the streams, the part tables and the saved flag, while History keeps the step list and reaches
 * the rest through a back pointer and friendship. Project passes commits on to History, and
 * MarkSaved tells it which step now matches the baseline.
 */
#pragma once

#include "formats/session/project/Project.h"

#include "Sources/Utils/vstreams/MagicSymbols.h"

namespace vproject {

class Project;

class History : public IHistory
{
public:
    explicit History(Project* project);

    bool Undo() override;
    bool Redo() override;
    bool RevertToSaved() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    bool CanRevertToSaved() const override;
    uint64_t GetCurrentStep() const override { return m_current; }
    uint64_t GetStepCount() const override { return m_steps.size(); }
    int64_t GetHistorySize() const override;
    bool GoToStep(uint64_t index) override;

    bool Commit(const std::vector<std::string>& names);
    void ResetSavedMarker();
    bool IsSavedStep(uint64_t index) const;

private:
    using StepIndex = std::map<std::string, Extent>;

    Project* m_project; // owns this history
    // Where the parts' bytes lie for a given step, by part name; an extent may point into an
    // earlier step's bytes.
    std::vector<StepIndex> m_steps;
    // The bytes written by the commit behind each step. Commit changes this list together with
    // m_steps, so an index fits both.
    std::vector<Extent> m_stepExtents;
    uint64_t m_current = 0;
    // Extent of the step that matches the baseline, or the empty extent when there is none.
    Extent m_savedMarker;
};

class Project : public IProject
{
public:
    Project(const std::string& magic, std::shared_ptr<ProjectData> staticParts,
            std::shared_ptr<ProjectData> trackedParts, std::shared_ptr<vstreams::IStream> historyStream,
            std::shared_ptr<vstreams::IStream> baselineStream);

    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
    // The history holds a plain pointer to its project, so a caller must keep the project alive
    // while using it.
    std::shared_ptr<IHistory> GetHistory() override { return m_history; }
    Part GetStaticPart(const std::string& name) const override;
    Part GetTrackedPart(const std::string& name) const override;
    bool MarkSaved() override;
    bool IsSaved() const override { return m_saved; }
    bool Commit(const std::vector<std::string>& names) override;
    bool CommitPart(const std::string& name) override;

private:
    friend class History;
    bool WriteEntry(vstreams::IStream& stream, const std::shared_ptr<vstreams::IStream>& shared,
                    const std::string& name, const Part& part);
    bool ReadEntries(const std::shared_ptr<vstreams::IStream>& stream, uint64_t count);

    std::shared_ptr<vstreams::IMagicSymbols> m_magic;
    std::shared_ptr<ProjectData> m_staticParts;
    std::shared_ptr<ProjectData> m_trackedParts;
    std::shared_ptr<vstreams::IStream> m_historyStream;
    std::shared_ptr<vstreams::IStream> m_baselineStream;
    std::shared_ptr<History> m_history;
    bool m_saved = false;
    // Where the tracked parts lie in the baseline stream. Empty after a failed MarkSaved, which
    // rules out a revert.
    std::map<std::string, Extent> m_baselineIndex;
    std::vector<std::string> m_trackedNames;
};

} // namespace vproject
