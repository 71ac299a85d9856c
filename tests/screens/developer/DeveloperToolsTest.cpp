#include "screens/developer/VexaDeveloper.h"
#include "screens/developer/autostart/AutoStartNetwork.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(VexaDeveloper, RunsTheCommandItIsGiven)
{
    VexaDeveloper console;
    QStringList received;
    console.RegisterCommand(QStringLiteral("Switch"), [&](const QStringList& arguments) { received = arguments; });
    QString next = QStringLiteral("  switch 15  ");
    console.SetCommandPrompt([&](QWidget*, QString& line) {
        line = next;
        return true;
    });
    console.RunCommand();
    EXPECT_EQ(received, QStringList{QStringLiteral("15")});

    received.clear();
    EXPECT_FALSE(console.Execute(QStringLiteral("unknown 1")));
    EXPECT_FALSE(console.Execute(QStringLiteral("   ")));
    console.SetCommandPrompt([&](QWidget*, QString& line) {
        line = QStringLiteral("switch 3");
        return false; // cancelled
    });
    console.RunCommand();
    EXPECT_TRUE(received.isEmpty());
}

TEST(AutoStartNetwork, ClicksTheChosenButtonOnlyWhenPending)
{
    struct Case
    {
        bool multi, server, client;
        int expectedClicks[2]; // client, server
    };
    const Case cases[] = {
        {false, true, true, {0, 0}},
        {true, false, false, {0, 0}},
        {true, true, true, {0, 1}},
        {true, false, true, {1, 0}},
    };
    for (const Case& c : cases) {
        GeneralParams& general = Settings::General();
        general.MultiCameraMode = c.multi;
        general.Server = c.server;
        general.Client = c.client;
        QPushButton client, server;
        int clicks[2] = {0, 0};
        QObject::connect(&client, &QPushButton::clicked, [&] { ++clicks[0]; });
        QObject::connect(&server, &QPushButton::clicked, [&] { ++clicks[1]; });
        AutoStartNetwork autoStart(&client, &server);
        const bool pending = c.expectedClicks[0] + c.expectedClicks[1] > 0;
        EXPECT_EQ(autoStart.IsPending(), pending);
        if (pending)
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks[0] + clicks[1] > 0; }, 20000));
        EXPECT_EQ(clicks[0], c.expectedClicks[0]);
        EXPECT_EQ(clicks[1], c.expectedClicks[1]);
    }
    Settings::General().MultiCameraMode = false;
    Settings::General().Server = false;
    Settings::General().Client = false;
}
