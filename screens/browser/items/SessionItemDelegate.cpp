/*
 * Paints a tile in layers: white card, picture, the selection's band and check mark, text, then
 * badges. Positions are derived from the tile's rectangle and the virtual PreviewSize(), so a
 * derived delegate that changes the preview box moves the text and the band with it. The pictures
 * live in one set shared by the whole process, which the constructor fills before painting can
 * start.
 */
#include "screens/browser/items/SessionItemDelegate.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/icons/SvgLoading.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>
#include <mutex>

// Outside any namespace, as the resource's registration function is.
static void RegisterBrowserIcons()
{
    // The macro forces a registration that a linker can drop when the resources sit in a static
    // library.
    Q_INIT_RESOURCE(browser_icons);
}

void InitBrowserIconResources()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterBrowserIcons(); });
}

using namespace browsertiles;

namespace {

const QColor kBandColor(34, 34, 34, 255);

// A null pixmap here means the picture has not been loaded yet.
struct SharedPictures
{
    QPixmap fallback;
    QPixmap privateBadge;
    QPixmap unlistedBadge;
    QPixmap checkMark;
    QPixmap arBadge;
};

SharedPictures& Pictures()
{
    // Created on first use because a QPixmap needs the GUI application to exist, which a
    // namespace-level object would not wait for.
    static SharedPictures pictures;
    return pictures;
}

void LoadMissingPictures()
{
    // The ":/" paths below resolve once the resources are registered, so this has to come first.
    InitBrowserIconResources();
    SharedPictures& p = Pictures();
    // Testing the pictures one by one lets a later delegate retry a failed one without loading the
    // others again.
    if (p.fallback.isNull())
        p.fallback = QPixmap(QStringLiteral(":/Revidovuz/icons/no_image.png"));
    if (p.privateBadge.isNull())
        p.privateBadge = LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/browser/private_circled.svg"), QSize());
    if (p.unlistedBadge.isNull())
        p.unlistedBadge =
            LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/browser/unlisted_circled.svg"), QSize());
    if (p.checkMark.isNull())
        p.checkMark = LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/checkboxes/chb_checked.svg"), QSize());
    if (p.arBadge.isNull())
        p.arBadge = LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/browser/ar_circled.svg"), QSize());
}

QSize Inner(const QRect& tile)
{
    // A 170x180 tile gives a 155x165 card; with kMargin on the left, 8 pixels remain on the right.
    return QSize(tile.width() - kInnerShrink, tile.height() - kInnerShrink);
}

} // namespace

SessionItemDelegate::SessionItemDelegate(QObject* parent) : QAbstractItemDelegate(parent)
{
    RegisterItemDataMetaType();
    LoadMissingPictures();
}

const QPixmap& SessionItemDelegate::FallbackPicture() { return Pictures().fallback; }
const QPixmap& SessionItemDelegate::PrivateBadge() { return Pictures().privateBadge; }
const QPixmap& SessionItemDelegate::UnlistedBadge() { return Pictures().unlistedBadge; }
const QPixmap& SessionItemDelegate::CheckMark() { return Pictures().checkMark; }
const QPixmap& SessionItemDelegate::ArBadge() { return Pictures().arBadge; }

QSize SessionItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // LargeIconModel counts columns with its own tile size, so a delegate that returns another
    // size needs a matching SetTileSize() on the model.
    return TileSize;
}

QSize SessionItemDelegate::PreviewSize() const
{
    return browsertiles::PreviewSize;
}

void SessionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const SpItemData item = ItemFromVariant(index.data(Qt::DisplayRole));
    if (!item)
        return;
    const QRect& tile = option.rect;
    QFont font = painter->font();
    // Qt refuses a pixel size of zero or less, hence the minimum of 1.
    font.setPixelSize(std::max(1, Settings::Sizes().NormalTextPx));
    painter->setFont(font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSize inner = Inner(tile);
    painter->fillRect(QRect(tile.x() + kMargin, tile.y() + kMargin, inner.width(), inner.height()), Qt::white);
    DrawPreview(item->preview, painter, tile);
    QPen pen(Qt::black, 1, Qt::SolidLine);
    // A placeholder has an empty path, so it is not drawn as selected even when its cell is.
    if ((option.state & QStyle::State_Selected) && !item->path.isEmpty()) {
        pen = QPen(Qt::white, 1, Qt::SolidLine);
        DrawSelection(painter, tile);
    }
    // Set after DrawSelection(), which leaves the band's dark pen on the painter; the other order
    // would write dark text on the dark band.
    painter->setPen(pen);
    DrawText(*item, painter, tile);
    DrawBadges(*item, painter, tile);
    painter->restore();
}

QSize SessionItemDelegate::FitPictureSize(const QSize& picture, const QSize& box)
{
    // Keeps a zero height out of the divisions below.
    if (picture.isEmpty() || box.isEmpty())
        return QSize();
    const double ratio = double(picture.width()) / double(picture.height());
    // The relatively longer side fills the box. In a 95x95 box, a 200x100 picture has ratio 2 and
    // becomes 95x48, while a 100x200 one becomes 48x95.
    if (ratio > double(box.width()) / double(box.height()))
        return QSize(box.width(), int(std::lround(box.width() / ratio)));
    return QSize(int(std::lround(box.height() * ratio)), box.height());
}

void SessionItemDelegate::DrawPreview(const QString& previewPath, QPainter* painter, const QRect& tile) const
{
    QPixmap picture(previewPath);
    // Covers an empty preview path as well as a file that can't be read.
    if (picture.isNull() || picture.size().isEmpty())
        picture = FallbackPicture();
    if (picture.isNull())
        return;
    const QSize box = PreviewSize();
    const QSize drawn = FitPictureSize(picture.size(), box);
    // For a tile at 0 and a 95-wide box, the box starts at 7 + 10 + 18 + 2 = 37, to the right of
    // the check mark. A picture 48 wide moves another 23 to be centred; vertically it stays at the
    // top.
    const int x = tile.x() + kMargin + kMarkerPadding + MarkerSize.width() + kGap + (box.width() - drawn.width()) / 2;
    const int y = tile.y() + kMargin + kInnerShrink;
    painter->drawPixmap(QRect(QPoint(x, y), drawn), picture);
}

QString SessionItemDelegate::SkuLine(const ItemData& item)
{
    // In the program's language, as the browser's "Edit SKU" button is.
    return item.sku.isEmpty() ? TranslatorMessage::Tr(QStringLiteral("SKU: N\\A"))
                              : TranslatorMessage::Tr(QStringLiteral("SKU: %1")).arg(item.sku);
}

QStringList SessionItemDelegate::TileLines(const ItemData& item)
{
    // The program's language (the translator makes it the default locale),
    // not the system's: a Russian screen on an English or "C" system would
    // show English month names otherwise.
    return {item.name, SkuLine(item), QLocale().toString(item.time.date(), QLocale::ShortFormat)};
}

void SessionItemDelegate::DrawText(const ItemData& item, QPainter* painter, const QRect& tile) const
{
    const QSize box = PreviewSize();
    const QSize inner = Inner(tile);
    // With a 170x180 tile at the origin this is x 9, y 119, 151 wide and 51 high, which stays
    // inside the selection band from 117 to 172.
    const QRect text(tile.x() + 9, tile.y() + kMargin + kInnerShrink + box.height() + kGap, inner.width() - 4,
                     inner.height() - box.height() - 19);
    QStringList lines = TileLines(item);
    // Each line is cut on its own, so a long name takes no room from the SKU or the date.
    for (QString& line : lines)
        line = ElideToWidth(line, *painter, text.width());
    // The three texts go into one arg() call, which replaces the markers in a single pass; chained
    // calls would also fill a "%2" that is part of a name.
    painter->drawText(text, Qt::AlignCenter, QStringLiteral("%1\r\n%2\r\n%3").arg(lines[0], lines[1], lines[2]));
}

QString SessionItemDelegate::ElideToWidth(const QString& text, const QPainter& painter, int width)
{
    // The painter's current font is measured, so the font has to be set before the text is elided,
    // as paint() does.
    const QFontMetrics metrics(painter.font());
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(QStringLiteral("..."));
    QString shortened = text;
    // When even the dots are wider than the room, the text is emptied and just "..." is returned.
    while (!shortened.isEmpty() && metrics.horizontalAdvance(shortened) > room)
        shortened.chop(1);
    return shortened + QStringLiteral("...");
}

void SessionItemDelegate::DrawSelection(QPainter* painter, const QRect& tile) const
{
    const QSize box = PreviewSize();
    const QSize inner = Inner(tile);
    painter->setPen(QPen(kBandColor, 1));
    // Starts right below the preview box and ends with the card: 117 + 55 = 172 in a 170x180 tile.
    painter->fillRect(QRect(tile.x() + kMargin, tile.y() + kMargin + kInnerShrink + box.height(), inner.width(),
                            inner.height() - kInnerShrink - box.height()),
                      kBandColor);
    DrawMarker(painter, tile);
}

void SessionItemDelegate::DrawMarker(QPainter* painter, const QRect& tile) const
{
    if (CheckMark().isNull())
        return;
    // The mark covers x 17 to 35 of the tile, clear of the preview box that starts at 37.
    painter->drawPixmap(QRect(QPoint(tile.x() + kMargin + kMarkerPadding, tile.y() + kMargin + kMarkerPadding),
                              MarkerSize),
                        CheckMark());
}

// A session tile has no badges; paint() calls this last so that an override draws over the rest.
void SessionItemDelegate::DrawBadges(const ItemData&, QPainter*, const QRect&) const
{
}
