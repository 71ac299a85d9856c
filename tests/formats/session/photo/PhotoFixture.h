#pragma once

#include "formats/session/photo/OrbPhoto3DSession.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace phototest {

// A sandboxed home (the look-up tables live in its cache folder), a
// scratch folder for the session and helpers that make real files.
class PhotoFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties the engine's caches and editing state.
    static void ClearEngine();
    // Empties the engine and fills it with `count` distinct frames.
    static void FillEngine(int count);
    // A short real video made by ffmpeg; `lut` becomes its "lut" tag. The
    // default names an inverting table in the look-up-table folder, so its
    // sessions have a thumbnail (a container needs one).
    std::string MakeVideo(const std::string& name, const std::string& lut = "invert") const;
    // Writes "<name>.lut" with a stated length of a whole table and
    // `length` bytes of an inverting table.
    static void WriteLookUpTable(const QString& name, uint64_t length);
    // A mask set of `count` images in a file of the scratch folder.
    std::shared_ptr<vimage::IImageContainer> MakeMaskFile(int count, int shade) const;
    // The same images held in memory only.
    static std::shared_ptr<vimage::IImageContainer> MakeMaskInMemory(int count, int shade);
    std::shared_ptr<vstreams::IFileStream> OpenVideo(const std::string& path) const;
    std::string Path(const std::string& name) const { return m_dir.File(name); }

    velmoratest::TempDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_tempFolder;
};

std::vector<uint8_t> ReadAll(vstreams::IStream& stream);
std::vector<uint8_t> ReadFile(const std::string& path);

} // namespace phototest
