#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The network code needs an application object for its event loops, but no
// windowing platform, so this suite runs without the widget test main.
class CoreApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_cloud";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

} // namespace
