#include "Module/Filtering/Filters/FilterContext.h"
#include "tests/Module/Filtering/Filters/GpuFilterFixture.h"

using namespace orbq::filters;

using GpuFilterContext = GpuFilters;

TEST(FilterContextCreation, AFailedBuildGivesNoContextAndTheCreationLog)
{
    vexafilter::BinaryBuildResult failed;
    failed.status = 2;
    std::string log = "left over";
    EXPECT_FALSE(NewFilterContext(failed, log));
    EXPECT_EQ(log, "OpenCL program creation log:\n\nInvalid input status\n");
}

TEST_F(GpuFilterContext, MakesFiltersByExactNameOnly)
{
    std::string log;
    const auto context = NewFilterContext(build, log);
    ASSERT_TRUE(context) << log;
    EXPECT_NE(log.find("OpenCL program creation log:"), std::string::npos);
    for (const char* refused : {"Color", "", "sharpen ", "SHARPEN", "colour"})
        EXPECT_FALSE(context->NewFilter(refused)) << '"' << refused << '"';

    auto first = context->NewFilter("color");
    const auto second = context->NewFilter("color");
    const auto sharpen = context->NewFilter("sharpen");
    ASSERT_TRUE(first && second && sharpen);
    EXPECT_NE(first, second) << "nothing is cached";
    EXPECT_TRUE(dynamic_cast<OpenCLColorFilter*>(first.get()));
    EXPECT_TRUE(dynamic_cast<OpenCLSharpenFilter*>(sharpen.get()));
    EXPECT_EQ(first->GetToken(), context->GetToken());
    EXPECT_EQ(second->GetToken(), context->GetToken());
    EXPECT_EQ(sharpen->GetToken(), context->GetToken());

    // Both colour filters draw their parameter buffers from the one pool:
    // with the first filter gone, the second reuses its buffer.
    ASSERT_TRUE(first->SetParameters("{}"));
    const cl_mem released = static_cast<OpenCLFilterBase*>(first.get())->ParameterBuffer()->GetBuffer()();
    first.reset();
    ASSERT_TRUE(second->SetParameters("{}"));
    EXPECT_EQ(static_cast<OpenCLFilterBase*>(second.get())->ParameterBuffer()->GetBuffer()(), released);
}

TEST_F(GpuFilterContext, UploadsValidHostsAndRefusesTheRest)
{
    std::string log;
    const auto context = NewFilterContext(build, log);
    ASSERT_TRUE(context) << log;
    EXPECT_FALSE(context->NewImageFromHost(nullptr));

    const FilterImageDesc refused[] = {
        {4, 3, 4, 1},   // one channel
        {4, 3, 8, 2},   // two channels
        {0, 3, 12, 3},  // no columns
        {4, 0, 12, 3},  // no rows
        {4, 3, 11, 3},  // stride short of a row
        {4, 3, 15, 4},
    };
    for (const FilterImageDesc& desc : refused) {
        HostPixels host(desc);
        EXPECT_FALSE(context->NewImageFromHost(&host)) << desc.width << "x" << desc.height << " stride "
                                                       << desc.stride << " channels " << desc.channels;
    }

    // A padded three-channel host and a four-channel one come back unchanged.
    for (const FilterImageDesc& desc : {FilterImageDesc{5, 3, 16, 3}, FilterImageDesc{2, 2, 8, 4}}) {
        HostPixels host(desc);
        for (size_t i = 0; i < host.Bytes().size(); ++i)
            host.Bytes()[i] = static_cast<unsigned char>(i * 7 + 1);
        const auto image = context->NewImageFromHost(&host);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetToken(), context->GetToken());
        EXPECT_EQ(image->GetDescription().stride, desc.stride);
        HostPixels back(desc);
        ASSERT_TRUE(image->Download(&back));
        EXPECT_EQ(back.Bytes(), host.Bytes());
    }

    // A host whose byte count disagrees with its description fails the upload.
    HostPixels oversized({2, 2, 6, 3}, 5);
    EXPECT_FALSE(context->NewImageFromHost(&oversized));
}

TEST_F(GpuFilterContext, ContextsRefuseEachOthersImages)
{
    std::string log;
    auto a = NewFilterContext(build, log);
    const auto b = NewFilterContext(build, log);
    ASSERT_TRUE(a && b) << log;
    EXPECT_NE(a->GetToken(), b->GetToken());

    HostPixels host({3, 2, 9, 3});
    const auto imageOfA = a->NewImageFromHost(&host);
    ASSERT_TRUE(imageOfA);
    const auto filterOfA = a->NewFilter("color");
    const auto filterOfB = b->NewFilter("color");
    ASSERT_TRUE(filterOfA->SetParameters("{}") && filterOfB->SetParameters("{}"));
    EXPECT_TRUE(filterOfA->Apply(imageOfA.get()));
    EXPECT_FALSE(filterOfB->Apply(imageOfA.get()));

    // Filters and images outlive their context.
    const auto filter = a->NewFilter("sharpen");
    ASSERT_TRUE(filter->SetParameters(R"({"sharpness": 0.5})"));
    const auto uploaded = a->NewImageFromHost(&host);
    std::weak_ptr<IFilterContext> gone = a;
    a.reset();
    EXPECT_TRUE(gone.expired());
    const auto sharpened = filter->Apply(uploaded.get());
    ASSERT_TRUE(sharpened);
    HostPixels back({3, 2, 9, 3});
    EXPECT_TRUE(sharpened->Download(&back));
}
