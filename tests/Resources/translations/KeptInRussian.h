#pragma once

#include <QSet>
#include <QString>

namespace velmoratest {

// The Latin words the Russian edition keeps as they are: trade marks and
// products named by their makers, the studio's "3D View", file formats and
// picture terms Russian writes in Latin letters, and the marks on a Canon
// camera's dial. "SKU" is not one: the edition says "Артикул".
inline bool KeptInRussian(const QString& word)
{
    static const QSet<QString> kept{
        // products and companies
        QStringLiteral("Canon"), QStringLiteral("Photomechanics"), QStringLiteral("Intel"),
        QStringLiteral("RealSense"), QStringLiteral("Facebook"), QStringLiteral("Twitter"),
        QStringLiteral("Instagram"), QStringLiteral("Sketchfab"), QStringLiteral("VIVE"), QStringLiteral("HTC"),
        QStringLiteral("SDK"), QStringLiteral("OpenSSL"), QStringLiteral("OpenCL"),
        QStringLiteral("View"), // "3D View", the studio's own kind of model
        // file formats and picture terms
        QStringLiteral("OBJ"), QStringLiteral("STL"), QStringLiteral("PLY"), QStringLiteral("VRML"),
        QStringLiteral("WRL"), QStringLiteral("MTL"), QStringLiteral("FBX"), QStringLiteral("GLB"),
        QStringLiteral("USDZ"), QStringLiteral("VXM"), QStringLiteral("JPEG"), QStringLiteral("JPG"),
        QStringLiteral("PNG"), QStringLiteral("MP"), QStringLiteral("MOV"), QStringLiteral("ZIP"),
        QStringLiteral("PDF"), QStringLiteral("JSON"), QStringLiteral("HDR"), QStringLiteral("RGB"),
        QStringLiteral("ISO"), QStringLiteral("AR"), QStringLiteral("VR"), QStringLiteral("HD"),
        QStringLiteral("GPU"), QStringLiteral("CPU"), QStringLiteral("USB"),
        // the network by its terms: the proxy protocols
        QStringLiteral("HTTP"), QStringLiteral("SOCKS"),
        // the name servers, as the network settings call them
        QStringLiteral("DNS"),
        // the dial marks and custom white balances of a Canon camera
        QStringLiteral("Tv"), QStringLiteral("Av"), QStringLiteral("SCN"), QStringLiteral("DEP"),
        QStringLiteral("PC")};
    return kept.contains(word);
}

} // namespace velmoratest
