#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>

class IVexaLockFile;

// The entries the browsers show as tiles. Made with std::make_shared and
// handed around by shared pointer; inside a QVariant they travel as
// "spItemData".
class ItemData
{
public:
    ItemData();
    ItemData(const QString& previewPath, const QString& itemPath, const QString& itemName, const QString& itemSku);
    // Copies the texts, the time and the preview state; the copy gets its
    // own uuid.
    ItemData(const ItemData& other);
    ItemData& operator=(const ItemData&) = delete;
    virtual ~ItemData();

    QUuid uuid;
    QString name;
    QString sku;
    // The entry's key: a session's file path; empty for the placeholder.
    QString path;
    QDateTime time;
    // False once the preview turned out to be empty, so nobody asks again.
    bool previewWanted = true;
    // The preview picture's file; empty until one exists.
    QString preview;
};

class SessionItemData : public ItemData
{
public:
    SessionItemData() = default;
    // The entry's ItemData part copied (new uuid); its own flags false.
    explicit SessionItemData(const ItemData& source) : ItemData(source) {}
    SessionItemData(const QString& previewPath, const QString& itemPath, const QString& itemName,
                    const QString& itemSku);

    bool is3DView = false;
    // A 3D View of a moving object.
    bool isMotion = false;
};

class CloudItemData : public SessionItemData
{
public:
    CloudItemData() = default;
    explicit CloudItemData(const ItemData& source) : SessionItemData(source) {}
    CloudItemData(const QString& previewPath, const QString& itemPath, const QString& itemName,
                  const QString& itemSku, bool privateEntry, bool unlistedEntry, bool withAR);

    bool isPrivate = false;
    bool isUnlisted = false;
    bool hasAR = false;
    // Filled by the cloud browser.
    QString modelId;
    QString ownerName;
    // An upload of the simple kind (a mesh rather than a 3D View).
    bool isSimpleUpload = false;
    // The cloud's "c_ver" text and the model's background colour text.
    QString version;
    QString backgroundColor;
};

// A batch entry: the outcome of the last stage run on it.
class StatusedItemData : public CloudItemData
{
public:
    StatusedItemData() = default;
    explicit StatusedItemData(const ItemData& source) : CloudItemData(source) {}

    // A BatchItemStatus value.
    int32_t status = 0;
    // The text that goes with the status: an error, a model link, a reason.
    QString statusInfo;
    // Held while the entry's session file is being uploaded.
    std::shared_ptr<IVexaLockFile> sessionLock;
};

// Why a batch import of an entry failed; travels in queued signals.
enum class ImportFailType : int16_t
{
    None = 0,
    CantOpenVideo = 1,
    VideoProcessingError = 2,
    NotEnoughDiscSpace = 4,
    ImportFailed = 5,
    PathNotExist = 6,
    IncorrectItemIndex = 7,
};

// A batch entry that is imported first: a video file or a photo folder.
class StatusedItemDataExt : public StatusedItemData
{
public:
    StatusedItemDataExt() = default;

    ImportFailType importFailType = ImportFailType::None;
};

using SpItemData = std::shared_ptr<ItemData>;
Q_DECLARE_METATYPE(SpItemData)

// Registers "spItemData" once; every maker of such variants calls it.
void RegisterItemDataMetaType();
QVariant ItemVariant(SpItemData item);
// The item a variant carries; empty for any other variant.
SpItemData ItemFromVariant(const QVariant& value);

// The fixed tile and picture sizes, in pixels.
namespace browsertiles {
inline const QSize TileSize(170, 180);
inline const QSize PreviewSize(95, 95);
inline const QSize MarkerSize(18, 18);
inline const QSize CloudPreviewSize(95, 95);
inline const QSize BadgeSize(24, 24);
inline const QSize BatchTileSize(150, 160);
inline const QSize BatchPreviewSize(75, 75);

constexpr int kMargin = 7;
constexpr int kMarkerPadding = 10;
constexpr int kGap = 2;
constexpr int kInnerShrink = 15;
} // namespace browsertiles
