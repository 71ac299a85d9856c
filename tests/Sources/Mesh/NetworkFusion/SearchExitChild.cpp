// A program that is ended while the coordinator's calibration search runs,
// the way the studio ends on the sensor calibration screen: the event loop
// stops, the screen deletes its coordinator, the log closes and the
// application goes. The search is the real full-body calibration over the
// rig's recordings, received as the stations send them; the log marks where
// it starts and where it returns. Run by the exit suite.
//
// Usage: <folder holding low.vxv, middle.vxv and high.vxv> <log file>

#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <memory>

namespace {

enum ExitCode { kBadArguments = 10, kNoLogFile, kNotStarted };

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return kBadArguments;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int status = 0;
    {
        QCoreApplication application(argc, argv);
        if (!LogFileManager::Instance()->Open(QString::fromLocal8Bit(argv[2])))
            return kNoLogFile;
        RecDeviceManager devices(false, false);
        auto* network = new OrbFusionNetwork(nullptr, &devices);
        network->SetReceiveFolder(folder);
        network->SetCalibrationPath(folder + QStringLiteral("/multifusioncalib.xml"));
        network->SetCalibrations(
            nullptr, [&application](MultiFusionCalibration& store, const Preset*, const QString& low,
                                    const QString& middle, const QString& high, int columns, int rows, float& error,
                                    const std::atomic<bool>* stop) {
                LogHub::LogCString("Search started", false);
                // The user closes the program now, while the search runs. By
                // name: nothing of this thread's making crosses the queue.
                QMetaObject::invokeMethod(&application, "quit", Qt::QueuedConnection);
                const bool found = CalibrateFullBody(store, low, middle, high, columns, rows, error, stop);
                LogHub::LogCString("Search returned", false);
                return found;
            });
        network->SetTarget(std::make_shared<Preset>());
        if (!network->StartCalibration3Desk("BODY-LOW", "BODY-MIDDLE", "BODY-HIGH", 0, 0) ||
            !network->FinishRecording())
            return kNotStarted;
        network->OnFileReceived(folder + QStringLiteral("/low.vxv"), "BODY-LOW");
        network->OnFileReceived(folder + QStringLiteral("/middle.vxv"), "BODY-MIDDLE");
        network->OnFileReceived(folder + QStringLiteral("/high.vxv"), "BODY-HIGH");
        status = QCoreApplication::exec();
        delete network;
        LogHub::LogCString("Coordinator gone", false);
        LogFileManager::Instance()->Close();
    }
    return status;
}
