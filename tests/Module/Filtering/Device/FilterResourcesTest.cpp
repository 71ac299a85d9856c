/*
 * Reads named resources out of encrypted ZIP archives and checks what comes back for good, damaged
 * and foreign input. A lookup takes two steps: the entry 00000000 holds a JSON index that maps a
 * resource name to an entry name, and that entry holds the bytes. GetFilterResource answers an
 * empty string for every kind of failure, while FilterResourceArchive shows the separate steps of
 * opening, reading and closing. Archives are made in memory with libzip, and the last two tests
 * exchange files with the 7z command, which has to be installed.
 */
#include "Module/Filtering/Device/FilterResources.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vexafilter;

namespace {

// Also placed unquoted in a shell command further down, so it must stay free of characters the
// shell treats specially.
const std::string kPassword = "abcdefghij1234";

// A ZIP archive in memory, every entry AES-256 encrypted with the password.
std::string EncryptedZip(const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& password = kPassword)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference to the buffer and gives it up in zip_close. This extra
    // one keeps the buffer alive so that the finished bytes can be read back.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // With a last argument of 0 libzip neither copies nor frees the data. The entries are read
        // only when the archive is closed, so the caller's strings must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        EXPECT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.c_str()), 0);
    }
    // Compression, encryption and writing happen here; before this call the buffer holds no
    // archive.
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes;
    zip_stat_t stat;
    // If the buffer cannot be measured or opened the result stays empty, which a caller can test
    // for.
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(stat.size);
        zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
    }
    // Gives back the reference kept above, and with it the buffer's memory.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// Runs a shell command; its output, or nullopt when it failed.
std::optional<std::string> RunShell(const std::string& command)
{
    // Error output is merged into the pipe so that a failure message shows what the command
    // complained about.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char chunk[4096];
    while (const size_t read = fread(chunk, 1, sizeof(chunk), pipe))
        output.append(chunk, read);
    // A command that cannot be found also ends here, because the shell itself starts and then
    // exits with a nonzero status. The failure is recorded without stopping the test, so callers
    // assert on the result.
    if (pclose(pipe) != 0) {
        ADD_FAILURE() << command << "\n" << output;
        return std::nullopt;
    }
    return output;
}

std::string Read(const std::string& archive, const std::string& name, const std::string& password = kPassword)
{
    return GetFilterResource(archive.data(), archive.size(), password, name);
}

// Looking up "filters" leads to the entry "a" and so to "kernel A". The other records cover an
// entry without bytes, an entry that is not in the archive, and one name used twice.
const std::string kIndex = R"({"resources": [
    {"name": "filters", "filename": "a"},
    {"name": "empty", "filename": "zero"},
    {"name": "lost", "filename": "missing"},
    {"name": "twice", "filename": "a", "comment": "ignored"},
    {"name": "twice", "filename": "b"}]})";

} // namespace

TEST(FilterResources, ReadsResourcesByTheirIndexName)
{
    const std::string archive = EncryptedZip({{"00000000", kIndex}, {"a", "kernel A"}, {"b", "kernel B"}, {"zero", ""}});
    ASSERT_FALSE(archive.empty());
    EXPECT_EQ(Read(archive, "filters"), "kernel A");
    EXPECT_EQ(Read(archive, "twice"), "kernel B") << "the later record wins";
    EXPECT_EQ(Read(archive, "unknown"), "");
    EXPECT_EQ(Read(archive, "lost"), "") << "the index names a missing entry";
    EXPECT_EQ(Read(archive, "empty"), "") << "an empty entry";
    EXPECT_EQ(Read(archive, "filters", "wrong password"), "");

    // The reader is given a bare pointer and a size, so the string is kept alive for as long as
    // the reader is used.
    FilterResourceArchive reader(archive.data(), archive.size(), kPassword);
    ASSERT_TRUE(reader.Open());
    // ReadEntry takes the name of the ZIP entry itself, whereas ReadResource on the next line goes
    // through the index.
    EXPECT_EQ(reader.ReadEntry("b"), "kernel B");
    EXPECT_EQ(reader.ReadResource("filters"), "kernel A");
    EXPECT_TRUE(reader.Close());
}

TEST(FilterResources, AnIndexItCannotUseFailsEveryName)
{
    // The first case holds a perfectly good record for "x". It still cannot be read, because a
    // single record without a name makes the whole index unusable.
    const std::pair<const char*, std::string> indexes[] = {
        {"a record without a name", R"({"resources": [{"name": "x", "filename": "a"}, {"filename": "a"}]})"},
        {"a name that is no string", R"({"resources": [{"name": 5, "filename": "a"}]})"},
        {"no resources member", R"({"files": []})"},
        {"broken JSON", R"({"resources": [)"},
    };
    for (const auto& [what, index] : indexes) {
        const std::string archive = EncryptedZip({{"00000000", index}, {"a", "kernel A"}});
        EXPECT_EQ(Read(archive, "x"), "") << what;
        FilterResourceArchive reader(archive.data(), archive.size(), kPassword);
        EXPECT_FALSE(reader.Open()) << what;
    }
    const std::string object = EncryptedZip({{"00000000", R"({"resources": {"k": {"name": "x", "filename": "a"}}})"},
                                             {"a", "kernel A"}});
    EXPECT_EQ(Read(object, "x"), "kernel A") << "an object's values serve as the records";
    const std::string noIndex = EncryptedZip({{"a", "kernel A"}});
    EXPECT_EQ(Read(noIndex, "x"), "");
    // Begins like a ZIP file but has no directory of entries, so a check of the first bytes alone
    // would accept it.
    const std::string garbage = "PK\x03\x04 not really a zip";
    EXPECT_EQ(Read(garbage, "x"), "");
}

TEST(FilterResources, TheBuiltInArchiveHoldsTheFilterProgram)
{
    // Has to come first: the call with only a name takes its password from the settings, which
    // this fills.
    ASSERT_TRUE(LoadBuiltInDefaults());
    const std::string program = GetFilterResource("filters");
    for (const char* kernel : {"ApplyLut", "ApplyLutLut", "ApplyLutSV", "ApplyLutSVLut", "ApplySharpness"})
        EXPECT_NE(program.find(kernel), std::string::npos) << kernel;
    EXPECT_EQ(program.find("#include"), std::string::npos) << "headers are inlined";
    EXPECT_EQ(GetFilterResource(std::string("nothing")), "");

    // The setting is consulted on every lookup, so a changed password makes the next one fail even
    // though the same resource was read a moment ago.
    Settings::General().FilterArchivePassword = QStringLiteral("another password");
    EXPECT_EQ(GetFilterResource("filters"), "");
}

TEST(FilterResources, TheBuiltInEntriesAreEncrypted)
{
    size_t size = 0;
    const unsigned char* bytes = BuiltInFilterArchive(size);
    velmoratest::TempDir dir;
    const std::string path = dir.File("filters.zip");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before 7z opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    const std::optional<std::string> output = RunShell("7z l -slt '" + path + "'");
    ASSERT_TRUE(output);
    const std::string& listing = *output;
    // Entries follow the archive's own block after the dashed line.
    const size_t firstEntry = listing.find("----------");
    ASSERT_NE(firstEntry, std::string::npos) << listing;
    size_t entries = 0;
    size_t encrypted = 0;
    for (size_t at = listing.find("\nPath = ", firstEntry); at != std::string::npos;
         at = listing.find("\nPath = ", at + 1))
        ++entries;
    for (size_t at = listing.find("Encrypted = +"); at != std::string::npos; at = listing.find("Encrypted = +", at + 1))
        ++encrypted;
    // Without this lower bound an archive listing with no entries would pass the next check as 0
    // == 0.
    EXPECT_GE(entries, 2u);
    EXPECT_EQ(encrypted, entries) << listing;
    EXPECT_NE(listing.find("AES-256"), std::string::npos) << listing;
}

TEST(FilterResources, ReadsAnArchiveThat7zEncrypted)
{
    velmoratest::TempDir dir;
    std::ofstream(dir.File("00000000")) << R"({"resources": [{"name": "filters", "filename": "k"}]})";
    std::ofstream(dir.File("k")) << "__kernel void K() {}";
    const std::string zip = dir.File("peer.zip");
    // Changing into the directory first makes 7z store the bare names 00000000 and k, which are
    // the names the index and the reader look for.
    ASSERT_TRUE(RunShell("cd '" + dir.Path() + "' && 7z a -tzip -mem=AES256 -p" + kPassword + " peer.zip 00000000 k"));
    std::ifstream in(zip, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Read(archive, "filters"), "__kernel void K() {}");
    // Differs from the right password in the last character only.
    EXPECT_EQ(Read(archive, "filters", "abcdefghij1235"), "");
}
