#pragma once

// The service's materials with their finishes and size limits, keyed by the
// display names the screens ask for.

#include <QByteArray>
#include <QString>

#include <map>

struct MatFinish
{
    QString finishID;
    bool is3DLabPriceAvailable = false;
    bool isApiPriceAvailable = false;
    double minXMm = 0.0;
    double minYMm = 0.0;
    double minZMm = 0.0;
    double maxXMm = 0.0;
    double maxYMm = 0.0;
    double maxZMm = 0.0;
    double minDetailMm = 0.0;
    double minWallThicknessMm = 0.0;
};

struct MatMaterial
{
    QString materialID;
    QString defaultFinishID;
    int productionTimeMinBusinessDays = 0;
    int productionTimeMaxBusinessDays = 0;
    // Keyed by finish name; node-based, so references stay put.
    std::map<QString, MatFinish> finishes;
};

// Materials keyed by name in UTF-16 code-unit order. Entries do not move
// while the catalogue is unchanged, so callers may keep references to a
// chosen material and finish; a refill destroys every entry.
class MatMaterialCatalogue
{
public:
    // The one catalogue of the process, made on first use. It has no lock:
    // it is filled once before any lookup and only read afterwards.
    static MatMaterialCatalogue& Instance();

    // Refills the catalogue from a materials reply. A failure keeps what was
    // stored before the failing element (nothing for an unreadable body).
    bool FromReply(const QByteArray& body);

    const std::map<QString, MatMaterial>& Materials() const { return m_materials; }

private:
    std::map<QString, MatMaterial> m_materials;
};

// Lookups by exact name (case-sensitive, no trimming); none when missing.
const MatMaterial* FindMaterial(const MatMaterialCatalogue& catalogue, const QString& materialName);
const MatFinish* FindFinish(const MatMaterialCatalogue& catalogue, const QString& materialName,
                            const QString& finishName);
bool HasMaterial(const MatMaterialCatalogue& catalogue, const QString& materialName);
bool HasFinish(const MatMaterialCatalogue& catalogue, const QString& materialName, const QString& finishName);
