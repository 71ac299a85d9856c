/*
 * Two untyped containers do the work in bytes, one for flat buffers and one for rows with a step,
 * and thin templates over them convert element counts to bytes and back. The templates add no
 * state, so ownership and transfers live entirely in the untyped bases. Launchers read the handle,
 * step and sizes from a container, or take them together as a plain view that owns nothing.
 */
#pragma once

// Reference-counted OpenCL buffers of depth fusion. They allocate in the
// fusion context and transfer on its one in-order queue; transfers block and
// copies wait for the queue, so data is in place when a call returns.
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"

#include <atomic>
#include <cstddef>
#include <vector>

// A flat buffer in one of these states: empty, owned (handle and count), or wrapped (handle
// without a count). Copies share the buffer.
class DeviceMemory
{
public:
    DeviceMemory() = default;
    explicit DeviceMemory(size_t sizeBytes) { Create(sizeBytes); }
    // Wraps a buffer it never releases.
    DeviceMemory(cl_mem buffer, size_t sizeBytes) : buffer_(buffer), sizeBytes_(sizeBytes) {}
    DeviceMemory(const DeviceMemory& other);
    DeviceMemory& operator=(const DeviceMemory& other);
    ~DeviceMemory() { Release(); }

    void Create(size_t sizeBytes);
    void Release();
    void Upload(const void* host, size_t sizeBytes);
    void Download(void* host) const;
    void CopyTo(DeviceMemory& other) const;
    void Swap(DeviceMemory& other);

    // Tests the handle and not the size: after a failed Create the container is empty although
    // SizeBytes still gives the requested size.
    bool Empty() const { return buffer_ == nullptr; }
    size_t SizeBytes() const { return sizeBytes_; }
    cl_mem Buffer() const { return buffer_; }

private:
    cl_mem buffer_ = nullptr;
    size_t sizeBytes_ = 0;
    // Shared by all copies of an owning container; null when empty or wrapping.
    std::atomic<int>* refCount_ = nullptr;
};

// The same ownership scheme for a 2-D array, whose row r starts at byte r * step_.
class DeviceMemory2D
{
public:
    DeviceMemory2D() = default;
    DeviceMemory2D(int rows, int colsBytes) { Create(rows, colsBytes); }
    // Wraps a buffer it never releases.
    DeviceMemory2D(cl_mem buffer, size_t step, int colsBytes, int rows)
        : buffer_(buffer), step_(step), colsBytes_(colsBytes), rows_(rows)
    {
    }
    DeviceMemory2D(const DeviceMemory2D& other);
    DeviceMemory2D& operator=(const DeviceMemory2D& other);
    ~DeviceMemory2D() { Release(); }

    void Create(int rows, int colsBytes);
    void Release();
    void Upload(const void* host, size_t hostStep, int rows, int colsBytes);
    void Download(void* host, size_t hostStep) const;
    void CopyTo(DeviceMemory2D& other) const;
    void Swap(DeviceMemory2D& other);

    bool Empty() const { return buffer_ == nullptr; }
    size_t Step() const { return step_; }
    int ColsBytes() const { return colsBytes_; }
    int Rows() const { return rows_; }
    cl_mem Buffer() const { return buffer_; }

private:
    cl_mem buffer_ = nullptr;
    // Bytes from one row start to the next; equal to colsBytes_ for buffers made by Create.
    size_t step_ = 0;
    int colsBytes_ = 0;
    int rows_ = 0;
    std::atomic<int>* refCount_ = nullptr;
};

// What a launcher hands to a kernel for a typed 2-D array.
struct DeviceView2D
{
    // Holds no reference, so the container behind the view must outlive its use.
    cl_mem buffer = nullptr;
    size_t step = 0; // bytes
    int cols = 0;    // elements
    int rows = 0;
};

// Create, Upload and Download hide the base versions and count elements. They are not virtual:
// through a DeviceMemory reference the same names take bytes.
template <typename T>
class DeviceArray : public DeviceMemory
{
public:
    DeviceArray() = default;
    explicit DeviceArray(size_t count) : DeviceMemory(count * sizeof(T)) {}
    DeviceArray(cl_mem buffer, size_t count) : DeviceMemory(buffer, count * sizeof(T)) {}
    void Create(size_t count) { DeviceMemory::Create(count * sizeof(T)); }
    void Upload(const T* host, size_t count) { DeviceMemory::Upload(host, count * sizeof(T)); }
    void Download(T* host) const { DeviceMemory::Download(host); }
    // Whole elements; a remainder of a wrapped byte size is dropped.
    size_t Size() const { return SizeBytes() / sizeof(T); }
};

// Mind the order of the sizes: the allocating constructor, Create and Upload take rows before
// cols, the wrapping constructor cols before rows.
template <typename T>
class DeviceArray2D : public DeviceMemory2D
{
public:
    DeviceArray2D() = default;
    DeviceArray2D(int rows, int cols) : DeviceMemory2D(rows, cols * static_cast<int>(sizeof(T))) {}
    DeviceArray2D(cl_mem buffer, size_t step, int cols, int rows)
        : DeviceMemory2D(buffer, step, cols * static_cast<int>(sizeof(T)), rows)
    {
    }
    // 480 rows of 640 16-bit elements become 480 rows of 1280 bytes.
    void Create(int rows, int cols) { DeviceMemory2D::Create(rows, cols * static_cast<int>(sizeof(T))); }
    void Upload(const T* host, size_t hostStepBytes, int rows, int cols)
    {
        DeviceMemory2D::Upload(host, hostStepBytes, rows, cols * static_cast<int>(sizeof(T)));
    }
    void Download(T* host, size_t hostStepBytes) const { DeviceMemory2D::Download(host, hostStepBytes); }
    // Resizes host to cols * rows and fills it with a tight pitch (nothing when empty).
    void Download(std::vector<T>& host) const
    {
        if (Empty())
            return;
        host.resize(static_cast<size_t>(Cols()) * static_cast<size_t>(Rows()));
        DeviceMemory2D::Download(host.data(), static_cast<size_t>(Cols()) * sizeof(T));
    }
    int Cols() const { return ColsBytes() / static_cast<int>(sizeof(T)); }
    // Exact only if the step is a multiple of the element size; 1280 bytes of 16-bit depth give
    // 640.
    size_t ElementStep() const { return Step() / sizeof(T); }
    DeviceView2D View() const { return {Buffer(), Step(), Cols(), Rows()}; }
};
