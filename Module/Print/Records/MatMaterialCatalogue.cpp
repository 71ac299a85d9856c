/*
 * Fills a two-level map, material name to finish name, from the service's reply and answers
 * lookups by those names. FromReply empties the map and then stores each material before reading
 * its finishes, so a failure part way leaves a usable but partial catalogue. The lookups hand out
 * pointers into the map itself; a later FromReply makes them dangle.
 */
#include "Module/Print/Records/MatMaterialCatalogue.h"

#include "Module/Print/Records/MatJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Has no failure path: a missing limit becomes 0.0 and a missing flag false, each with a
// diagnostic line. The finish name is read by the caller, since it is the map key and not a field.
void ReadFinish(const QJsonObject& object, MatFinish& finish)
{
    finish.finishID = JsonToString(object.value(QStringLiteral("finishID")));
    finish.is3DLabPriceAvailable = JsonToBool(object.value(QStringLiteral("is3DLabPriceAvailable")));
    finish.isApiPriceAvailable = JsonToBool(object.value(QStringLiteral("isApiPriceAvailable")));
    finish.minXMm = JsonToDouble(object.value(QStringLiteral("minXMm")));
    finish.minYMm = JsonToDouble(object.value(QStringLiteral("minYMm")));
    finish.minZMm = JsonToDouble(object.value(QStringLiteral("minZMm")));
    finish.maxXMm = JsonToDouble(object.value(QStringLiteral("maxXMm")));
    finish.maxYMm = JsonToDouble(object.value(QStringLiteral("maxYMm")));
    finish.maxZMm = JsonToDouble(object.value(QStringLiteral("maxZMm")));
    finish.minDetailMm = JsonToDouble(object.value(QStringLiteral("minDetailMm")));
    finish.minWallThicknessMm = JsonToDouble(object.value(QStringLiteral("minWallThicknessMm")));
}

} // namespace

// The static is built on the first call, and later calls return the same object.
MatMaterialCatalogue& MatMaterialCatalogue::Instance()
{
    static MatMaterialCatalogue catalogue;
    return catalogue;
}

bool MatMaterialCatalogue::FromReply(const QByteArray& body)
{
    // Done before parsing, so an unreadable body leaves an empty catalogue and not the previous
    // one.
    m_materials.clear();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull()) {
        MatDiagnostic("Could not read data");
        return false;
    }
    // For a document whose top level is an array, object() is empty and the value undefined, so
    // this lookup may come before the isObject test.
    const QJsonValue materials = document.object().value(QStringLiteral("materials"));
    if (!document.isObject() || !materials.isArray()) {
        MatDiagnostic("Cannot read materials");
        return false;
    }
    for (const QJsonValue& element : materials.toArray()) {
        if (!element.isObject()) {
            MatDiagnostic("Cannot read materials");
            return false;
        }
        const QJsonObject object = element.toObject();
        // A material without a text name is not rejected; it is stored under the empty name.
        const QString name = JsonToString(object.value(QStringLiteral("name")));
        // The last material of a name wins, finishes and all.
        MatMaterial& material = m_materials[name] = MatMaterial();
        material.materialID = JsonToString(object.value(QStringLiteral("materialID")));
        material.defaultFinishID = JsonToString(object.value(QStringLiteral("defaultFinishID")));
        material.productionTimeMinBusinessDays = JsonIntAt(object, QStringLiteral("productionTimeMinBusinessDays"));
        material.productionTimeMaxBusinessDays = JsonIntAt(object, QStringLiteral("productionTimeMaxBusinessDays"));
        // Missing or mistyped "finishes" count as an empty array: the material stays, without
        // finishes, and the read goes on.
        for (const QJsonValue& finishValue : JsonToArray(object.value(QStringLiteral("finishes")))) {
            // Stops the whole read, not just this material. If the second finish of the third
            // material is bad, two full materials remain plus the third with one finish.
            if (!finishValue.isObject()) {
                MatDiagnostic("Cannot read materials");
                return false;
            }
            const QJsonObject finishObject = finishValue.toObject();
            const QString finishName = JsonToString(finishObject.value(QStringLiteral("name")));
            // Finish names repeated within one material follow the same rule as materials: the
            // last one replaces the earlier. The same finish name under another material is a
            // separate entry.
            MatFinish& finish = material.finishes[finishName] = MatFinish();
            ReadFinish(finishObject, finish);
        }
    }
    return true;
}

// The pointer refers to the stored entry, not a copy, and stays valid until the catalogue is
// refilled.
const MatMaterial* FindMaterial(const MatMaterialCatalogue& catalogue, const QString& materialName)
{
    const auto found = catalogue.Materials().find(materialName);
    return found == catalogue.Materials().end() ? nullptr : &found->second;
}

// Null covers both an unknown material and an unknown finish; HasMaterial tells the two apart.
const MatFinish* FindFinish(const MatMaterialCatalogue& catalogue, const QString& materialName,
                            const QString& finishName)
{
    const MatMaterial* material = FindMaterial(catalogue, materialName);
    if (!material)
        return nullptr;
    const auto found = material->finishes.find(finishName);
    return found == material->finishes.end() ? nullptr : &found->second;
}

bool HasMaterial(const MatMaterialCatalogue& catalogue, const QString& materialName)
{
    return FindMaterial(catalogue, materialName) != nullptr;
}

bool HasFinish(const MatMaterialCatalogue& catalogue, const QString& materialName, const QString& finishName)
{
    return FindFinish(catalogue, materialName, finishName) != nullptr;
}
