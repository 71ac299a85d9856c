/*
 * Gives the base tile delegate fixed tile and preview sizes, whatever the index holds, and a
 * caption that fills the space between the preview and the tile's inner edge.
 */
#include "screens/batch/list/BatchItemDelegate.h"

#include <QPainter>

using namespace browsertiles;

namespace {
constexpr int kTextPadding = 2;
constexpr int kPreviewGap = 15;
} // namespace

BatchItemDelegate::BatchItemDelegate(QObject* parent) : SessionItemDelegate(parent) {}

QSize BatchItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return BatchTileSize;
}

QSize BatchItemDelegate::PreviewSize() const
{
    return BatchPreviewSize;
}

QRect BatchItemDelegate::CaptionRect(const QRect& tile) const
{
    const QRect body(tile.x() + kMargin, tile.y() + kMargin, tile.width() - kInnerShrink,
                     tile.height() - kInnerShrink);
    const int preview = PreviewSize().height();
    // A body 100 wide and 160 high with a preview 90 high gives a caption 107 below the body's
    // top, 96 wide and 51 high.
    return QRect(body.left() + kTextPadding, body.top() + preview + kPreviewGap + kTextPadding,
                 body.width() - 2 * kTextPadding, body.height() - 2 * kTextPadding - kPreviewGap - preview);
}

void BatchItemDelegate::DrawText(const ItemData& item, QPainter* painter, const QRect& tile) const
{
    const QRect text = CaptionRect(tile);
    // Each line is elided separately, so a long title cannot crowd out the SKU.
    const QString title = ElideToWidth(item.name, *painter, text.width());
    const QString sku = ElideToWidth(SkuLine(item), *painter, text.width());
    painter->drawText(text, Qt::AlignCenter, QStringLiteral("%1\r\n%2").arg(title, sku));
}
