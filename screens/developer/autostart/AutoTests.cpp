#include "screens/developer/autostart/AutoTests.h"

std::unique_ptr<AutoTests> AutoTests::Create(RevidovuzClass* form)
{
    if (!form)
        return nullptr;
    return std::unique_ptr<AutoTests>(new AutoTests(form));
}

AutoTests::AutoTests(RevidovuzClass* form)
    : m_form(form)
    , m_timeTest(std::make_unique<VexaTimeTest>())
{
}

AutoTests::~AutoTests()
{
    Destroy();
}

void AutoTests::Destroy()
{
    m_timeTest.reset();
    for (auto& test : m_tests)
        test.reset();
}

int AutoTests::LoadedTests() const
{
    int count = 0;
    for (const auto& test : m_tests)
        count += test ? 1 : 0;
    return count;
}
