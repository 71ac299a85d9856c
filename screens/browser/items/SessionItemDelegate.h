#pragma once

#include "screens/browser/items/BrowserItems.h"

#include <QAbstractItemDelegate>
#include <QRect>
#include <QSize>

class QPainter;
class QPixmap;

// Paints one tile: a white card, the preview centred beside the check-mark
// space, and three lines (name, SKU, date). A selected tile gets a dark
// band under the preview and the check mark. The cloud and batch tile
// delegates derive from it.
class SessionItemDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    explicit SessionItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    virtual void DrawPreview(const QString& previewPath, QPainter* painter, const QRect& tile) const;
    virtual void DrawText(const ItemData& item, QPainter* painter, const QRect& tile) const;
    virtual void DrawMarker(QPainter* painter, const QRect& tile) const;
    virtual void DrawSelection(QPainter* painter, const QRect& tile) const;
    virtual void DrawBadges(const ItemData& item, QPainter* painter, const QRect& tile) const;
    virtual QSize PreviewSize() const;

    // The size a picture is drawn at inside a box, keeping its aspect ratio.
    static QSize FitPictureSize(const QSize& picture, const QSize& box);
    // The text, shortened with "..." until it fits the width in the
    // painter's font.
    static QString ElideToWidth(const QString& text, const QPainter& painter, int width);
    // The three lines of a tile, before eliding.
    static QStringList TileLines(const ItemData& item);
    // The SKU line of a tile in the program's language.
    static QString SkuLine(const ItemData& item);

protected:
    // The pictures all tile delegates share; loaded by the first delegate.
    static const QPixmap& FallbackPicture();
    static const QPixmap& PrivateBadge();
    static const QPixmap& UnlistedBadge();
    static const QPixmap& CheckMark();
    static const QPixmap& ArBadge();
};

void InitBrowserIconResources();
