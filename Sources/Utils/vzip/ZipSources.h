#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <zip.h>

#include <array>

namespace vzip {

// A libzip source of our own, made with zip_source_function_create. It is
// prepared for reading when the archive opens, prepared again for writing
// at commit and for reading afterwards. Once libzip takes the handle over
// (zip_open_from_source, zip_file_add, zip_file_replace) the owner calls
// Detach and libzip frees it; the object must outlive libzip's use of it.
class ZipSourceBase
{
public:
    virtual ~ZipSourceBase();
    ZipSourceBase(const ZipSourceBase&) = delete;
    ZipSourceBase& operator=(const ZipSourceBase&) = delete;

    // Frees the handle if still owned.
    virtual void Release();
    virtual bool PrepareRead() = 0;
    virtual bool PrepareWrite() = 0;
    virtual void RewindForWrite() = 0;
    // Whether libzip still has something of this source in use.
    virtual bool IsOpen() const = 0;
    // Whether a command failed with a libzip or system error code.
    virtual bool HasError() const;

    zip_source_t* Get() const { return m_handle; }
    void Detach() { m_handle = nullptr; }

protected:
    ZipSourceBase();
    void SetError(int zipError, int systemError = 0);
    void CopyError(zip_source_t* source);

    static constexpr uint64_t kInvalidPosition = ~uint64_t(0);

    zip_source_t* m_handle = nullptr;
    uint64_t m_position = kInvalidPosition;
    zip_error_t m_error;
};

// A file whose first four bytes are presented to libzip as the local-header
// signature whatever they hold, and are written as `writeMagic`. Every other
// byte passes through a libzip file source unchanged.
class ZipSourceLayered : public ZipSourceBase
{
public:
    using Magic = std::array<char, 4>;
    static const Magic kZipSignature;

    // Prepared for reading; empty for an empty path or when preparing fails.
    static std::unique_ptr<ZipSourceLayered> Make(const std::string& path, const Magic& writeMagic = kZipSignature);
    ~ZipSourceLayered() override;

    void Release() override;
    bool PrepareRead() override;
    bool PrepareWrite() override;
    void RewindForWrite() override;
    bool IsOpen() const override;

private:
    ZipSourceLayered(std::string path, const Magic& writeMagic);
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Passed(zip_int64_t result);
    void Overlay(const Magic& magic, char* buffer, zip_uint64_t length) const;

    zip_source_t* m_lower = nullptr;
    std::string m_path;
    Magic m_readMagic = kZipSignature;
    Magic m_writeMagic;
};

// Serves libzip from a stream: read-only for archives opened over a stream
// and for the data of added entries, or read-write.
class ZipSourceStreamed : public ZipSourceBase
{
public:
    // Empty when the stream is empty or cannot seek to 0.
    static std::shared_ptr<ZipSourceStreamed> Make(std::shared_ptr<vstreams::IStream> stream, bool readOnly);
    ~ZipSourceStreamed() override;

    bool PrepareRead() override;
    bool PrepareWrite() override;
    void RewindForWrite() override;
    bool IsOpen() const override;

private:
    explicit ZipSourceStreamed(std::shared_ptr<vstreams::IStream> stream);
    bool Prepare(bool readOnly);
    static zip_int64_t ReadOnlyCallback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    static zip_int64_t ReadWriteCallback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command, bool readOnly);
    zip_int64_t SeekStream(void* data, zip_uint64_t length, bool readOnly);

    std::shared_ptr<vstreams::IStream> m_stream;
};

} // namespace vzip
