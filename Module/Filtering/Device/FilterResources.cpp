#include "Module/Filtering/Device/FilterResources.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <nlohmann/json.hpp>

#include <zip.h>

namespace vexafilter {

namespace {

const char* const kIndexEntry = "00000000";

std::string ConfiguredPassword()
{
    return Settings::General().FilterArchivePassword.toStdString();
}

} // namespace

FilterResourceArchive::FilterResourceArchive()
    : m_password(ConfiguredPassword())
{
    m_data = BuiltInFilterArchive(m_size);
}

FilterResourceArchive::FilterResourceArchive(const void* data, size_t size, std::string password)
    : m_data(data)
    , m_size(size)
    , m_password(std::move(password))
{
}

FilterResourceArchive::~FilterResourceArchive()
{
    Discard();
}

void FilterResourceArchive::Discard()
{
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
}

bool FilterResourceArchive::Open()
{
    Discard();
    m_entries.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_data, m_size, 0, &error);
    zip_error_fini(&error);
    if (!source)
        return false;
    zip_error_init(&error);
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_archive) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_default_password(m_archive, m_password.c_str()) != 0) {
        Discard();
        return false;
    }
    const std::string index = ReadEntry(kIndexEntry);
    if (index.empty()) {
        Discard();
        return false;
    }
    try {
        const nlohmann::json document = nlohmann::json::parse(index);
        for (const nlohmann::json& record : document.at("resources"))
            m_entries[record.at("name").get<std::string>()] = record.at("filename").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        Close();
        m_entries.clear();
        return false;
    }
    return true;
}

std::string FilterResourceArchive::ReadEntry(const std::string& entryName)
{
    if (!m_archive)
        return std::string();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_archive, entryName.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size == 0)
        return std::string();
    zip_file_t* file = zip_fopen(m_archive, entryName.c_str(), 0);
    if (!file)
        return std::string();
    std::string content(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, content.data(), stat.size);
    const bool closed = zip_fclose(file) == 0;
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size || !closed)
        return std::string();
    return content;
}

std::string FilterResourceArchive::ReadResource(const std::string& resourceName)
{
    const auto found = m_entries.find(resourceName);
    return found == m_entries.end() ? std::string() : ReadEntry(found->second);
}

bool FilterResourceArchive::Close()
{
    if (!m_archive)
        return false;
    const bool closed = zip_close(m_archive) == 0;
    if (!closed)
        zip_discard(m_archive);
    m_archive = nullptr;
    return closed;
}

namespace {

std::string ReadFrom(FilterResourceArchive& archive, const std::string& name)
{
    if (!archive.Open())
        return std::string();
    std::string content = archive.ReadResource(name);
    if (!archive.Close())
        return std::string();
    return content;
}

} // namespace

std::string GetFilterResource(const char* name)
{
    return GetFilterResource(std::string(name ? name : ""));
}

std::string GetFilterResource(const std::string& name)
{
    FilterResourceArchive archive;
    return ReadFrom(archive, name);
}

std::string GetFilterResource(const void* data, size_t size, const std::string& password, const std::string& name)
{
    FilterResourceArchive archive(data, size, password);
    return ReadFrom(archive, name);
}

} // namespace vexafilter
