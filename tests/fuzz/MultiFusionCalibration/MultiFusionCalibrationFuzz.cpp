// The calibration file reader; a store that loads must save and load back to
// the same pairs.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// Writes the input to a file, loads it into one store, saves that store and loads the copy into a
// second one. Input that does not load ends the run early. After a successful load, a failed save,
// a failed reload or a different number of pairs or cut data entries aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("in.xml"), again = dir.filePath("again.xml");
    {
        // The inner scope destroys the QFile, which flushes and closes it before Load opens the
        // same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    MultiFusionCalibration store;
    if (!store.Load(path))
        return 0;
    if (!store.SaveFullBody(again))
        std::abort();
    MultiFusionCalibration reread;
    if (!reread.Load(again) || reread.Pairs().size() != store.Pairs().size()
        || reread.CutDataList().size() != store.CutDataList().size())
        std::abort();
    return 0;
}
