/*
 * Checks how a tree of components finds the mode for a view mode id or a component id. A composite
 * gives the answer of the first added child that knows the id, a leaf answers for its own ids, and
 * an unknown id gives null. WinComposite is filled by a builder function installed for the whole
 * process, so the test that installs one also removes it.
 */
#include "tests/viewmodes/support/RecordingMode.h"
#include "viewmodes/core/CommonInfo.h"
#include "viewmodes/core/Components.h"

#include <gtest/gtest.h>

namespace {

using viewmodetest::TestComponent;

std::shared_ptr<TestComponent> MakeComponent(int componentId, std::set<int> viewIds)
{
    return std::make_shared<TestComponent>(ComponentCreationInfo{}, componentId, std::move(viewIds));
}

TEST(ComponentsTest, EmptyCompositeAnswersNull)
{
    viewmode::Composite composite;
    EXPECT_EQ(composite.ModeForViewModeId(0), nullptr);
    EXPECT_EQ(composite.ModeForComponentId(0), nullptr);
}

TEST(ComponentsTest, FirstAddedComponentAnswers)
{
    viewmode::Composite composite;
    auto first = MakeComponent(12, {8, 18});
    auto second = MakeComponent(1, {1, 18});
    composite.Add(first);
    composite.Add(second);
    // Both components list 18, so the order of the Add calls decides. An id that one of them lists
    // alone is found wherever that component stands.
    EXPECT_EQ(composite.ModeForViewModeId(18), first->GetMode());
    EXPECT_EQ(composite.ModeForViewModeId(1), second->GetMode());
    EXPECT_EQ(composite.ModeForViewModeId(3), nullptr);
    EXPECT_EQ(composite.ModeForComponentId(1), second->GetMode());
    EXPECT_EQ(composite.ModeForComponentId(3), nullptr);
}

TEST(ComponentsTest, ComponentAnswersOnlyItsOwnIds)
{
    auto component = MakeComponent(7, {24, 25, 26});
    EXPECT_EQ(component->ModeForComponentId(7), component->GetMode());
    EXPECT_EQ(component->ModeForComponentId(8), nullptr);
    EXPECT_EQ(component->ModeForViewModeId(25), component->GetMode());
    // 7 is this component's component id and not one of its view mode ids; the two kinds of number
    // must not be mixed up.
    EXPECT_EQ(component->ModeForViewModeId(7), nullptr);
    // A leaf keeps no children.
    component->Add(MakeComponent(8, {27}));
    EXPECT_EQ(component->ModeForComponentId(8), nullptr);
    EXPECT_EQ(component->ModeForViewModeId(27), nullptr);
}

TEST(ComponentsTest, WinCompositeBuildsThroughTheInstalledBuilder)
{
    // The builder is shared by the whole process, so it is cleared first. With none installed,
    // Build leaves the composite empty and does not fail.
    viewmode::SetComponentBuilder(nullptr);
    viewmode::WinComposite empty;
    empty.Build(std::make_shared<CommonInfo>(), nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.ModeForViewModeId(0), nullptr);

    auto common = std::make_shared<CommonInfo>();
    const CommonInfo* seen = nullptr;
    viewmode::SetComponentBuilder([&seen](viewmode::Composite& root, const ComponentCreationInfo& info) {
        // Just the address is kept, to show that the builder received the caller's object and not
        // a copy.
        seen = info.commonInfo.get();
        root.Add(std::make_shared<TestComponent>(info, 0, std::set<int>{0}));
    });
    viewmode::WinComposite composite;
    composite.Build(common, nullptr, nullptr, nullptr);
    EXPECT_EQ(seen, common.get());
    // Has to come first: two null answers would also be equal in the comparison below.
    ASSERT_NE(composite.ModeForViewModeId(0), nullptr);
    EXPECT_EQ(composite.ModeForComponentId(0), composite.ModeForViewModeId(0));
    // The builder refers to the local variable seen, so leaving it installed would let a later
    // Build write to a variable that no longer exists.
    viewmode::SetComponentBuilder(nullptr);
}

} // namespace
