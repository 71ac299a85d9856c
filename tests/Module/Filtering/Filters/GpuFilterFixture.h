#pragma once

#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Module/Filtering/Device/ProgramBuild.h"
#include "Module/Filtering/Filters/FilterImage.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <vector>

// The built-in filter program on this machine's OpenCL (PoCL in CI), with
// one pool and one context token as a filter context would hold them.
class GpuFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // PoCL unpacks program binaries into its kernel cache; test processes
        // running side by side raced there, so each process has its own.
        static QTemporaryDir cache;
        if (cache.isValid())
            setenv("POCL_CACHE_DIR", cache.path().toLocal8Bit().constData(), 1);
        ASSERT_TRUE(LoadBuiltInDefaults());
        if (vexafilter::EnumerateGpuDeviceIds(vexafilter::SystemDeviceSource(), 0, true).empty())
            VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
        build = vexafilter::BuildProgramBinary(
            vexafilter::GetFilterResource("filters"), vexafilter::SystemDeviceSource(), 0, true);
        ASSERT_EQ(build.status, 0) << build.log;
        ASSERT_TRUE(vexafilter::CreateProgramFromBinary(build, program)) << program.log;
        pool = std::make_shared<orbq::filters::GPUBufferPool>(program.queue);
        token = std::make_shared<orbq::filters::ContextToken>();
    }

    vexafilter::BinaryBuildResult build;
    vexafilter::OpenCLProgramData program;
    std::shared_ptr<orbq::filters::GPUBufferPool> pool;
    std::shared_ptr<orbq::filters::ContextToken> token;
};

// Host pixels of one description.
class HostPixels : public orbq::filters::IHostImage
{
public:
    explicit HostPixels(const orbq::filters::FilterImageDesc& desc, size_t extraBytes = 0)
        : m_desc(desc)
        , m_bytes(size_t(desc.stride) * desc.height + extraBytes)
    {
    }
    orbq::filters::FilterImageDesc GetDescription() const override { return m_desc; }
    void* GetMutableData() override { return m_bytes.data(); }
    const void* GetData() const override { return m_bytes.data(); }
    std::uint64_t GetDataSize() const override { return m_bytes.size(); }

    std::vector<unsigned char>& Bytes() { return m_bytes; }

private:
    orbq::filters::FilterImageDesc m_desc;
    std::vector<unsigned char> m_bytes;
};
