#pragma once

#include "screens/browser/items/SessionItemDelegate.h"

#include <QPixmap>
#include <vector>

// The cloud browser's tiles: the session tiles plus up to two badges at the
// top right corner, the AR badge rightmost and the listing badge (private,
// else unlisted) to its left.
class CloudItemDelegate : public SessionItemDelegate
{
    Q_OBJECT
public:
    explicit CloudItemDelegate(QObject* parent = nullptr);

    void DrawBadges(const ItemData& item, QPainter* painter, const QRect& tile) const override;
    QSize PreviewSize() const override;

    // The badges of an item in drawing order, each with its square.
    struct PlacedBadge
    {
        const QPixmap* picture;
        QRect square;
    };
    static std::vector<PlacedBadge> PlaceBadges(const ItemData& item, const QRect& tile);
};
