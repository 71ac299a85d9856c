#include "widgets/waiting/FileExporterHolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingExporter : public IFileExporter
{
public:
    explicit RecordingExporter(std::vector<int>& kinds) : m_kinds(kinds) {}
    // Resets the bar on the way out, as the real one does; the holder is
    // empty by then, so this reaches nothing.
    ~RecordingExporter() override { SetFileExporterMode(0); }
    void SetMode(int kind) override { m_kinds.push_back(kind); }

private:
    std::vector<int>& m_kinds;
};

TEST(FileExporterHolder, ModesReachOnlyTheExporterKept)
{
    std::vector<int> first;
    std::vector<int> second;
    SetFileExporterMode(3);
    CreateFileExporter(std::make_unique<RecordingExporter>(first));
    SetFileExporterMode(1);
    SetFileExporterMode(0);
    CreateFileExporter(std::make_unique<RecordingExporter>(second));
    SetFileExporterMode(6);
    DestroyFileExporter();
    SetFileExporterMode(2);
    DestroyFileExporter();
    EXPECT_EQ(first, (std::vector<int>{1, 0}));
    EXPECT_EQ(second, (std::vector<int>{6}));
    EXPECT_EQ(GetFileExporter(), nullptr);
}

} // namespace
