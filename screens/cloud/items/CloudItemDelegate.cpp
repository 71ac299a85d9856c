/*
 * Chooses the badges of a cloud tile, computes their squares and paints them. The placement is a
 * static step that needs no painter, and drawing only walks its result.
 */
#include "screens/cloud/items/CloudItemDelegate.h"

#include <QPainter>

CloudItemDelegate::CloudItemDelegate(QObject* parent) : SessionItemDelegate(parent) {}

QSize CloudItemDelegate::PreviewSize() const
{
    return browsertiles::CloudPreviewSize;
}

std::vector<CloudItemDelegate::PlacedBadge> CloudItemDelegate::PlaceBadges(const ItemData& item, const QRect& tile)
{
    std::vector<PlacedBadge> placed;
    const auto* cloud = dynamic_cast<const CloudItemData*>(&item);
    if (!cloud)
        return placed;
    std::vector<const QPixmap*> badges;
    if (cloud->hasAR)
        badges.push_back(&ArBadge());
    if (cloud->isPrivate)
        badges.push_back(&PrivateBadge());
    else if (cloud->isUnlisted)
        badges.push_back(&UnlistedBadge());
    const QSize size = browsertiles::BadgeSize;
    // Badges grow leftwards from the right edge: with left 0 and width 200, x starts at 186, then
    // each badge takes its own width and leaves a gap of 6.
    int x = tile.left() + tile.width() - 14;
    const int y = tile.top() + 13;
    for (const QPixmap* badge : badges) {
        // A null picture takes no room, so the next badge moves into its place.
        if (badge->isNull())
            continue;
        x -= size.width();
        placed.push_back({badge, QRect(QPoint(x, y), size)});
        x -= 6;
    }
    return placed;
}

void CloudItemDelegate::DrawBadges(const ItemData& item, QPainter* painter, const QRect& tile) const
{
    if (!painter)
        return;
    for (const PlacedBadge& badge : PlaceBadges(item, tile))
        painter->drawPixmap(badge.square, *badge.picture);
}
