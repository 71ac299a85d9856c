// settingsgen <source.xml> <output.bin>
//
// Turns the readable source of the built-in settings defaults into the
// binary defaults file ("VGSC") with the store's own writer, after checking
// the source for faults the store's reader would forgive. Run by the build;
// exits with 1 and writes nothing on any fault.

#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tools/settingsgen/SettingsSourceCheck.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "settingsgen: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail(QStringLiteral("usage: settingsgen <source.xml> <output.bin>"));
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(sourcePath));
    const QByteArray text = source.readAll();
    source.close();

    SettingsStore store;
    if (!store.DecodeXml(text))
        return Fail(QStringLiteral("%1 is not a settings file").arg(sourcePath));
    const QStringList faults = CheckSettingsSource(text, store);
    for (const QString& fault : faults)
        Fail(QStringLiteral("%1: %2").arg(sourcePath, fault));
    if (!faults.isEmpty())
        return 1;
    if (!store.SaveBinary(outputPath))
        return Fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
