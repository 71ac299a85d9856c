#pragma once

#include "screens/browser/items/SessionItemDelegate.h"

// The tiles of the batch screen's session pane: smaller than the browser's,
// with a two-line caption (title and SKU, no date).
class BatchItemDelegate : public SessionItemDelegate
{
    Q_OBJECT
public:
    explicit BatchItemDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void DrawText(const ItemData& item, QPainter* painter, const QRect& tile) const override;
    QSize PreviewSize() const override;

    // Where the caption goes in a tile.
    QRect CaptionRect(const QRect& tile) const;
};
