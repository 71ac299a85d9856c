#pragma once

// The one OpenCL layer of depth fusion: picks the device, owns the context
// and its single in-order queue, builds the fusion programs and launches
// their kernels by name.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Devices that cannot hold one 343 MiB buffer are low on memory for fusion.
constexpr std::uint64_t kCLLowMemoryBytes = 0x15700000ull;

struct AdapterInfo
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    std::uint32_t vendorId = 0;
    bool isGpu = true;
    QString platformName = QStringLiteral("Empty");
    QString vendor = QStringLiteral("Empty");
    QString deviceName = QStringLiteral("Empty");
    bool lowMemory = false;
    std::uint64_t maxMemAllocSize = 0;
    int driverMajor = 0;
    int driverMinor = 0;
};

// Splits a driver version text at its first '.', reading each side as atoi does.
void ParseDriverVersion(const std::string& text, int& major, int& minor);

// Index of the adapter to use, or -1. Only GPUs count unless allowCpu is set
// and there is no GPU at all. preferredAdapter: 1 NVIDIA, 2 AMD, 3 Intel.
int SelectAdapter(const std::vector<AdapterInfo>& adapters, int preferredAdapter, bool allowCpu);

// Writes "<message> <sourceFile> <line> <extra>" to the log.
void ReportCLError(const char* message, const char* sourceFile, int line, const char* extra);

struct CLKernel
{
    cl_kernel kernel = nullptr;
    cl_uint argCount = 0;
};

class CLProgram
{
public:
    cl_program program = nullptr;
    std::map<std::string, std::unique_ptr<CLKernel>> kernels;

    CLKernel* GetKernel(const std::string& name) const;
    bool AddKernel(const std::string& name);
};

class CLUtils
{
public:
    static CLUtils*& Handle();
    static CLUtils& Instance();

    // Enumerates the devices and selects one (see SelectAdapter).
    bool Init();
    // As Init over a given device list (tests inject adapters without devices).
    bool InitFromAdapters(std::vector<AdapterInfo> adapters);
    void Release();
    bool CheckDriverVersion() const;

    bool LoadProgramsFromBinaries();
    bool LoadProgramsFromPackedSources();
    bool LoadProgramsFromFiles();
    // The same over given bytes and folder.
    bool LoadProgramsFromBinaryTable(const QByteArray& table);
    bool LoadProgramsFromPackedTable(const QByteArray& packed);
    bool LoadProgramsFromFolder(const QString& resourcesFolder);

    bool AddProgramFromFile(const QString& path, const std::string& name);
    bool AddProgramFromBinary(const unsigned char* binary, size_t size, const std::string& name);
    bool AddProgramFromSource(const char* text, const std::string& name);

    CLProgram* GetProgram(const std::string& name) const;
    bool RunKernel(const std::string& programName, const std::string& kernelName, cl_uint workDim,
                   const size_t* globalSize, const size_t* localSize, const void* const* argValues,
                   const size_t* argSizes);

    QString GetAdaptersInfo() const;
    bool IsLowMemory() const { return selected_.lowMemory; }
    std::uint64_t MaxMemAllocSize() const { return selected_.maxMemAllocSize; }

    const std::vector<AdapterInfo>& Adapters() const { return adapters_; }
    const AdapterInfo& Selected() const { return selected_; }
    cl_context Context() const { return context_; }
    cl_command_queue Queue() const { return queue_; }
    cl_device_id Device() const { return device_; }
    size_t ProgramCount() const { return programs_.size(); }

private:
    bool CreateKernelSet();
    bool BuildAndStore(cl_program program, const std::string& name, const QString& path);

    cl_context context_ = nullptr;
    cl_command_queue queue_ = nullptr;
    cl_device_id device_ = nullptr;
    std::map<std::string, std::unique_ptr<CLProgram>> programs_;
    std::vector<AdapterInfo> adapters_;
    AdapterInfo selected_;
};

// Points the handle at the instance and initialises it; the handle stays set on failure.
bool InitCLUtils(CLUtils*& handle);
bool CheckCLDriver(CLUtils* handle);
void ReleaseCLUtils(CLUtils*& handle);
