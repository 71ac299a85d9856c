// The options record: its defaults, setters that store anything, and copies
// that keep every field.
#include "formats/exportoptions/ExportOptions.h"

#include <gtest/gtest.h>

namespace {

// The comparison goes through the getters alone, and EXPECT rather than ASSERT reports each
// differing field in one run. A field added to the record is covered by the copy checks only once
// it has a line here.
void ExpectSame(const ExportOptions& a, const ExportOptions& b)
{
    EXPECT_EQ(a.GetFormat(), b.GetFormat());
    EXPECT_EQ(a.GetMeshDetail(), b.GetMeshDetail());
    EXPECT_EQ(a.GetTextureSize(), b.GetTextureSize());
    EXPECT_EQ(a.GetTextureQuality(), b.GetTextureQuality());
    EXPECT_EQ(a.GetPedestal(), b.GetPedestal());
    EXPECT_EQ(a.GetFitInTextureSize(), b.GetFitInTextureSize());
    EXPECT_EQ(a.GetTextureAlignment(), b.GetTextureAlignment());
    EXPECT_EQ(a.GetTextureDenoising(), b.GetTextureDenoising());
    EXPECT_EQ(a.GetRetexture(), b.GetRetexture());
    EXPECT_EQ(a.GetVertexBudget(), b.GetVertexBudget());
    EXPECT_EQ(a.GetVertexBudgetMin(), b.GetVertexBudgetMin());
    EXPECT_EQ(a.GetVertexBudgetMax(), b.GetVertexBudgetMax());
    EXPECT_EQ(a.GetVertexBudgetStep(), b.GetVertexBudgetStep());
    EXPECT_EQ(a.GetExtraValue(), b.GetExtraValue());
}

// Every field away from its default, the budgets beyond 32 bits.
ExportOptions Unusual()
{
    ExportOptions options;
    options.SetFormat(ExportOptions::kStl);
    options.SetMeshDetail(9);
    options.SetTextureSize(1000);
    options.SetTextureQuality(2);
    options.SetPedestal(false);
    options.SetFitInTextureSize(true);
    options.SetTextureAlignment(true);
    options.SetTextureDenoising(false);
    options.SetRetexture(true);
    // A negative budget, below even the default minimum of 3000, shows that the setter neither
    // clamps nor rejects.
    options.SetVertexBudget(-5);
    // Both limits need more than 32 bits. If a setter or field narrowed them to int32_t, 1 << 40
    // would come back as 0, since its low 32 bits are all zero.
    options.SetVertexBudgetMin(-(int64_t(1) << 40));
    options.SetVertexBudgetMax(int64_t(1) << 40);
    options.SetVertexBudgetStep(0);
    // 2.75 has an exact binary form, so the tests can compare it with EXPECT_EQ and need no
    // tolerance.
    options.SetExtraValue(2.75f);
    return options;
}

// These literals pin the defaults on their own, without reusing a constant, so changing a default
// means changing this test on purpose.
TEST(ExportOptions, ADefaultRecordHoldsTheDefaults)
{
    const ExportOptions options;
    EXPECT_EQ(options.GetFormat(), ExportOptions::kObj);
    EXPECT_EQ(options.GetMeshDetail(), 7);
    EXPECT_EQ(options.GetTextureSize(), 2048);
    EXPECT_EQ(options.GetTextureQuality(), 0);
    EXPECT_TRUE(options.GetPedestal());
    EXPECT_FALSE(options.GetFitInTextureSize());
    EXPECT_FALSE(options.GetTextureAlignment());
    EXPECT_TRUE(options.GetTextureDenoising());
    EXPECT_FALSE(options.GetRetexture());
    EXPECT_EQ(options.GetVertexBudget(), 50000);
    EXPECT_EQ(options.GetVertexBudgetMin(), 3000);
    EXPECT_EQ(options.GetVertexBudgetMax(), 150000);
    EXPECT_EQ(options.GetVertexBudgetStep(), 1000);
    EXPECT_EQ(options.GetExtraValue(), 0.0f);
}

// The values are first read back one by one against literals. Without that step a setter that did
// nothing would go unseen, because two equally wrong records still compare equal in ExpectSame.
TEST(ExportOptions, SettersStoreAnythingAndCopiesKeepIt)
{
    const ExportOptions options = Unusual();
    EXPECT_EQ(options.GetFormat(), ExportOptions::kStl);
    EXPECT_EQ(options.GetMeshDetail(), 9);
    EXPECT_EQ(options.GetTextureSize(), 1000);
    EXPECT_EQ(options.GetTextureQuality(), 2);
    EXPECT_FALSE(options.GetPedestal());
    EXPECT_TRUE(options.GetFitInTextureSize());
    EXPECT_TRUE(options.GetTextureAlignment());
    EXPECT_FALSE(options.GetTextureDenoising());
    EXPECT_TRUE(options.GetRetexture());
    EXPECT_EQ(options.GetVertexBudget(), -5);
    EXPECT_EQ(options.GetVertexBudgetMin(), -(int64_t(1) << 40));
    EXPECT_EQ(options.GetVertexBudgetMax(), int64_t(1) << 40);
    EXPECT_EQ(options.GetVertexBudgetStep(), 0);
    EXPECT_EQ(options.GetExtraValue(), 2.75f);

    const ExportOptions copy(options);
    ExpectSame(copy, options);
    // The target starts with the defaults, which differ from Unusual() in every compared field, so
    // an assignment that skipped one would leave a visible difference.
    ExportOptions assigned;
    assigned = options;
    ExpectSame(assigned, options);
}

} // namespace
