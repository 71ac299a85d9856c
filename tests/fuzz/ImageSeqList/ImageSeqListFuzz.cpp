// The image-sequence list reader, over a folder holding one depth image.
#include "Sources/Mesh/Fusion/OrbImageSeqFusion.h"
#include "Sources/Utils/PngFiles/PngFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    // Runs once per process: the folder and its 2 by 2 image stay for later inputs, and only the
    // list is rewritten.
    static const bool ready = [] {
        const uint16_t samples[4] = {1000, 0, 2000, 65535};
        return QDir().mkpath(dir.filePath("depth"))
               && PngFile::Save(dir.filePath("depth/0001.png").toStdString().c_str(), 2, 2, true, samples);
    }();
    if (!ready)
        return 0;
    const QString list = dir.filePath("list.txt");
    {
        // WriteOnly alone truncates, so no tail of a longer earlier list remains; the scope closes
        // the file before LoadList reads it.
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    OrbImageSeqFusion fusion;
    // The input's length picks the flag: 7 bytes pass true, 8 pass false.
    fusion.LoadList(list.toStdString(), 0.5f, size % 2 == 1);
    for (int i = 0; i < fusion.GetFrameCount(); ++i)
        if (fusion.GetFrame(i)->samples.size() != 4)
            std::abort();
    return 0;
}
