#pragma once

#include "screens/browser/VexaBrowserDialog.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace browsertest {

// A real view-mode manager over recording test modes, the session tree in
// the sandboxed VXM folder, and the browser screen entered as its mode does.
class BrowserScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The history ends in previous then 35; the screen is opened and waits
    // until the tiles show or the screen has asked to go back.
    void Enter(int previous);
    void Leave();
    // Selects the tiles of the positions (only those).
    void Select(std::initializer_list<int> positions);
    int PositionOf(const QString& name) const;
    QString File(const QString& name) const { return m_root + QLatin1Char('/') + name; }

    static bool WaitUntil(const std::function<bool()>& done);

    QString m_root;
    std::unique_ptr<QWidget> m_barA;
    std::unique_ptr<QWidget> m_barB;
    std::unique_ptr<VexaBrowserDialog> m_screen;
    int m_closeRequests = 0;
};

} // namespace browsertest
