// The Canon calibration file reader; a file that loads must save and load
// back to the same number of records.
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("in.xml"), again = dir.filePath("again.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CanonCalibration store;
    if (!store.LoadSettingsAndFile({path}))
        return 0;
    if (!store.SaveFile(again))
        std::abort();
    CanonCalibration reread;
    if (!reread.LoadSettingsAndFile({again}) || reread.IntrinsicsTable().Count() != store.IntrinsicsTable().Count()
        || reread.ExtrinsicsTable().Count() != store.ExtrinsicsTable().Count()
        || reread.ChessboardWidth != store.ChessboardWidth)
        std::abort();
    return 0;
}
