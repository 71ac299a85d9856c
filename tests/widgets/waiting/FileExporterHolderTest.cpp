/*
 * Checks the exporter slot behind the free functions: Create hands over ownership, mode and enable
 * calls go to the exporter kept at that moment, and Destroy empties the slot. A recording exporter
 * writes into vectors owned by the test, so the results can be read after it is gone. Both tests
 * end with Destroy, since the slot outlives a test.
 */
#include "widgets/waiting/FileExporterHolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingExporter : public IFileExporter
{
public:
    explicit RecordingExporter(std::vector<int>& kinds, std::vector<bool>* enabled = nullptr)
        : m_kinds(kinds)
        , m_enabled(enabled)
    {
    }
    // Resets the bar on the way out, as the real one does; the holder is
    // empty by then, so this reaches nothing.
    ~RecordingExporter() override { SetFileExporterMode(0); }
    void SetMode(int kind) override { m_kinds.push_back(kind); }
    void SetEnabled(bool enabled) override
    {
        if (m_enabled)
            m_enabled->push_back(enabled);
    }

private:
    std::vector<int>& m_kinds;
    std::vector<bool>* m_enabled;
};

TEST(FileExporterHolder, ModesReachOnlyTheExporterKept)
{
    std::vector<int> first;
    std::vector<int> second;
    // No exporter is kept yet, so 3 is dropped and not replayed to the first one.
    SetFileExporterMode(3);
    CreateFileExporter(std::make_unique<RecordingExporter>(first));
    SetFileExporterMode(1);
    SetFileExporterMode(0);
    // Replaces the first exporter without a Destroy; the 0 sent by its destructor lands in neither
    // list.
    CreateFileExporter(std::make_unique<RecordingExporter>(second));
    SetFileExporterMode(6);
    DestroyFileExporter();
    SetFileExporterMode(2);
    DestroyFileExporter();
    EXPECT_EQ(first, (std::vector<int>{1, 0}));
    EXPECT_EQ(second, (std::vector<int>{6}));
    EXPECT_EQ(GetFileExporter(), nullptr);
}

TEST(FileExporterHolder, EnablingReachesOnlyTheExporterKept)
{
    std::vector<int> kinds;
    std::vector<bool> enabled;
    SetFileExporterEnabled(false);
    CreateFileExporter(std::make_unique<RecordingExporter>(kinds, &enabled));
    SetFileExporterEnabled(false);
    SetFileExporterEnabled(true);
    DestroyFileExporter();
    SetFileExporterEnabled(false);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

} // namespace
