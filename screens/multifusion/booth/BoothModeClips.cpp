// The developer's fusion of up to three clip files chosen by hand.
#include "screens/multifusion/booth/BoothMode.h"

#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFileDialog>
#include <QInputDialog>

#include <limits>

namespace multifusion {

namespace {

// The caller tells a cancelled dialog by ok alone. The 1 before ok in Qt's call is the step of the
// spin box.
int AskInt(const BoothMode::ClipDialogs& dialogs, QWidget* parent, const QString& title, const QString& label,
           int value, int min, int max, bool* ok)
{
    if (dialogs.askInt)
        return dialogs.askInt(parent, title, label, value, min, max, ok);
    return QInputDialog::getInt(parent, title, label, value, min, max, 1, ok);
}

QString AskFile(const BoothMode::ClipDialogs& dialogs, QWidget* parent, const QString& caption,
                const QString& filter)
{
    if (dialogs.askFile)
        return dialogs.askFile(parent, caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

} // namespace

// The fusion's thread is stopped and the old clips closed before new ones are opened, so the run
// works on the clips chosen here. Without a file fusion no dialog appears.
void BoothMode::ProcessClips(QWidget* parent, float initialHeight)
{
    OrbFileFusion* fusion = FileFusion();
    if (!fusion)
        return;
    fusion->StopThread();
    fusion->Close();
    bool ok = false;
    int count = AskInt(m_dialogs, parent, QStringLiteral("Device count"), QStringLiteral("Device count"), 1, 1, 3, &ok);
    // Cancelling the count does not end the procedure; it goes on with one clip.
    if (!ok)
        count = 1;
    for (int i = 0; i < count; ++i) {
        const QString path =
            AskFile(m_dialogs, parent, QStringLiteral("Open Clip"), QStringLiteral("Revidovuz clip files (*.vxv)"));
        // An empty path ends the whole procedure, not just this clip. With a count of 3 and the
        // second dialog cancelled, the first clip has been opened, and neither the volume nor the
        // new run is started.
        if (path.isEmpty())
            return;
        fusion->Open(path);
    }
    const int lowest = -std::numeric_limits<int>::max();
    const int highest = std::numeric_limits<int>::max();
    ok = false;
    const int manual = AskInt(m_dialogs, parent, QStringLiteral("ManualTimeLine"), QStringLiteral("Manual Time Line"),
                              0, lowest, highest, &ok);
    // A cancelled dialog or a 0 leaves the frame ranges as they are; any other number, negative
    // ones included, asks for a range.
    if (ok && manual != 0) {
        const int first = AskInt(m_dialogs, parent, QStringLiteral("Start"), QStringLiteral("Start"), 30, lowest,
                                 highest, &ok);
        const int last =
            AskInt(m_dialogs, parent, QStringLiteral("End"), QStringLiteral("End"), 60, lowest, highest, &ok);
        // The same range goes to all three indices whatever the count: with one clip and the
        // defaults, indices 0, 1 and 2 each get 30 to 60.
        for (int index = 0; index < 3; ++index)
            fusion->SetFrameRange(index, first, last);
    }
    fusion->SetInitialHeight(initialHeight);
    fusion->PrepareFrames();
    fusion->CreateVolume();
    m_network->RunFusionAgain();
    LogHub::Log(QStringLiteral("Start Processing"), false);
}

} // namespace multifusion
