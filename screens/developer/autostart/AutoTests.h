#pragma once

#include <QObject>

#include <array>
#include <memory>

class QObject;
class RevidovuzClass;

// Times the steps of a self-test run; kept by the self-test holder.
class VexaTimeTest : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

// The built-in self tests of the main window: four test slots, empty until
// a test is loaded, and the timing helper.
class AutoTests
{
public:
    static constexpr int kSlotCount = 4;

    // Null form: no holder.
    static std::unique_ptr<AutoTests> Create(RevidovuzClass* form);
    ~AutoTests();

    // Deletes the timing helper and releases the test slots; harmless twice.
    void Destroy();

    RevidovuzClass* Form() const { return m_form; }
    VexaTimeTest* TimeTest() const { return m_timeTest.get(); }
    int LoadedTests() const;

private:
    explicit AutoTests(RevidovuzClass* form);

    RevidovuzClass* m_form;
    std::array<std::unique_ptr<QObject>, kSlotCount> m_tests;
    std::unique_ptr<VexaTimeTest> m_timeTest;
};
