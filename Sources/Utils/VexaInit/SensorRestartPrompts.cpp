#include "Sources/Utils/VexaInit/SensorRestartPrompts.h"

#include "Sources/Device/RealSense/Session/IntelRestarter.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QString>

void InstallSensorRestartPrompts()
{
    IntelRestarter::SetSplashHook([](bool show) {
        if (show)
            ShowSplash();
        else
            HideSplash();
    });
    // The restarter runs on the GUI thread, where the box is built and shown.
    IntelRestarter::SetQuestionHook([](const char* key) {
        VexaMessageBoxYesNo box(QString::fromLatin1(key));
        return ExecMessageBoxAccepted(&box);
    });
}
