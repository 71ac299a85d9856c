/*
 * Builds browser entries and carries them in and out of QVariants. Constructors chain from cloud
 * to session to base, and the base draws the uuid.
 */
#include "screens/browser/items/BrowserItems.h"

#include <QVariant>

ItemData::ItemData() : uuid(QUuid::createUuid()) {}

ItemData::ItemData(const QString& previewPath, const QString& itemPath, const QString& itemName,
                   const QString& itemSku)
    : uuid(QUuid::createUuid()), name(itemName), sku(itemSku), path(itemPath), preview(previewPath)
{
}

// A new uuid makes the copy a separate entry; code that replaces an entry in place has to assign
// the old uuid afterwards.
ItemData::ItemData(const ItemData& other)
    : uuid(QUuid::createUuid())
    , name(other.name)
    , sku(other.sku)
    , path(other.path)
    , time(other.time)
    , previewWanted(other.previewWanted)
    , preview(other.preview)
{
}

ItemData::~ItemData() = default;

SessionItemData::SessionItemData(const QString& previewPath, const QString& itemPath, const QString& itemName,
                                 const QString& itemSku)
    : ItemData(previewPath, itemPath, itemName, itemSku)
{
}

CloudItemData::CloudItemData(const QString& previewPath, const QString& itemPath, const QString& itemName,
                             const QString& itemSku, bool privateEntry, bool unlistedEntry, bool withAR)
    : SessionItemData(previewPath, itemPath, itemName, itemSku)
    , isPrivate(privateEntry)
    , isUnlisted(unlistedEntry)
    , hasAR(withAR)
{
}

void RegisterItemDataMetaType()
{
    // The static's initialiser runs once, even when several threads arrive here together.
    static const int id = qRegisterMetaType<SpItemData>("spItemData");
    (void)id;
}

QVariant ItemVariant(SpItemData item)
{
    RegisterItemDataMetaType();
    return QVariant::fromValue(std::move(item));
}

SpItemData ItemFromVariant(const QVariant& value)
{
    // A null pointer comes back both for a foreign variant and for one that holds a null item.
    if (!value.canConvert<SpItemData>())
        return nullptr;
    return value.value<SpItemData>();
}
