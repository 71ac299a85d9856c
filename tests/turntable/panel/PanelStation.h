#pragma once

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/turntable/support/SimulatedTurntable.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace panelstation {

inline void LoadDefaults()
{
    static const bool loaded = LoadBuiltInDefaults();
    ASSERT_TRUE(loaded);
    QDir().mkpath(FixedDataPaths::DataRoot());
}

// A pty pair with the simulator on its device end, listed as the only port
// while it lives.
struct Station {
    explicit Station(const QStringList& options)
    {
        if (pair.IsReady())
            sim = std::make_unique<turntabletest::SimulatedTurntable>(pair, options);
        if (IsReady())
            ports = std::make_unique<turntabletest::ScopedPortList>(
                std::vector<vserialport::IDeviceCommunicator::ConnectionInfo>{{pair.AppPort(), ""}});
    }
    bool IsReady() const { return sim && sim->IsReady(); }

    // The studio has handled every rotation end the table reported: each
    // such reply is answered by switching the engine off.
    bool AnsweredEveryRotationEnd() const
    {
        static const QRegularExpression end(QStringLiteral("\\[#Rotate(Steps|Infinite):-?[0-9]+\\.(Success|Canceled)\\]"));
        return sim->Sent().count(end) == sim->Received().count(QStringLiteral("#SetEngineEnabled:0."));
    }
    // The table stands still after its start-up jog and both cancels the
    // studio sends when it takes a table.
    bool JogSettled() const
    {
        return sim->Received().contains(QStringLiteral("#CancelRotation.#CancelRotation.")) &&
               sim->Sent().contains(QRegularExpression(QStringLiteral("\\[#RotateSteps:1\\.(Success|Canceled)\\]"))) &&
               AnsweredEveryRotationEnd();
    }

    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> sim;
    std::unique_ptr<turntabletest::ScopedPortList> ports;
};

} // namespace panelstation
