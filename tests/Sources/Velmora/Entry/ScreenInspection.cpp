#include "tests/Sources/Velmora/Entry/ScreenInspection.h"

#include "tests/Resources/translations/KeptInRussian.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSizeGrip>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace screeninspection {

namespace {

QString Name(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) +
           (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

// The widget's rectangle in the window's coordinates.
QRect InWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The bars of the main window, where every button must show without
// scrolling.
bool IsToolBarArea(const QWidget* widget)
{
    const QString name = widget->objectName();
    return name == QLatin1String("leftScroll") || name == QLatin1String("rightScroll");
}

// True when a parent below the window is the viewport of an area made to
// scroll (lists, text views, scrolled pages): what it cuts off is one
// scroll away. The main window's page areas host whole screens, which
// never scroll.
bool InsideScrolledContent(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (area && area->viewport() == up && !IsToolBarArea(area) && !qobject_cast<const QMdiArea*>(area))
            return true;
    }
    return false;
}

// The part of the widget its parents and the window leave visible.
QRect SeenPart(const QWidget* widget, const QWidget* window)
{
    QRect seen = InWindow(widget, window);
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        seen &= InWindow(up, window);
    return seen & window->rect();
}

bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget);
}

QString PlainText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString WithoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A text wider or taller than the room its widget gives it.
QString TextFault(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
            label->textFormat() == Qt::RichText)
            return {};
        const QFontMetrics metrics = label->fontMetrics();
        const QRect room = label->contentsRect();
        const int lines = text.count(QLatin1Char('\n')) + 1;
        if (WidestLine(metrics, text) > room.width() + 1)
            return QStringLiteral("text \"%1\" needs %2 px, has %3").arg(text).arg(WidestLine(metrics, text)).arg(room.width());
        if (lines * metrics.height() > room.height() + 2)
            return QStringLiteral("text \"%1\" needs %2 px height, has %3").arg(text).arg(lines * metrics.height()).arg(room.height());
        return {};
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || button->text().trimmed().isEmpty())
        return {};
    const QString text = WithoutMnemonic(button->text());
    const QFontMetrics metrics = button->fontMetrics();
    int needed = WidestLine(metrics, text);
    const auto* tool = qobject_cast<const QToolButton*>(button);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const bool iconBeside = !button->icon().isNull() && (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    if (iconBeside)
        needed += button->iconSize().width();
    int room = button->width();
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button);
    } else if (qobject_cast<const QPushButton*>(button)) {
        // A push button draws its text inside its border and padding (a
        // style sheet's side paddings take tens of pixels): the text is cut
        // at the contents, not at the button's edge.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    if (needed > room)
        return QStringLiteral("text \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room);
    return {};
}

// An empty line edit whose hint does not fit: Qt shortens the hint with an
// ellipsis ("п…" for "поиск"), so the user cannot read what the field is for.
QString PlaceholderFault(const QLineEdit* line)
{
    const QString hint = line->placeholderText();
    if (!line->text().isEmpty() || hint.trimmed().isEmpty())
        return {};
    QStyleOptionFrame option;
    option.initFrom(line);
    option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
    QRect room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
    const QMargins margins = line->textMargins();
    room.adjust(margins.left(), 0, -margins.right(), 0);
    // The buttons a line edit sets inside its own frame (its clear button)
    // keep their room while the field is empty.
    for (const QToolButton* inside : line->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (inside->isVisibleTo(line))
            room.setWidth(room.width() - inside->width());
    // The line's own margin on either side, as QLineEdit draws.
    const int width = room.width() - 2 * 2;
    const int needed = line->fontMetrics().horizontalAdvance(hint);
    if (needed > width)
        return QStringLiteral("hint \"%1\" needs %2 px, has %3").arg(hint).arg(needed).arg(width);
    return {};
}

// A visible widget a layout places, with the grid cells it takes (none
// outside a grid).
struct PlacedWidget
{
    QWidget* widget;
    QRect cells;
};

// The visible widgets the layout places, those of its nested layouts too:
// they share the parent widget and its room.
void CollectPlaced(QLayout* layout, std::vector<PlacedWidget>& placed)
{
    // A stack shows one page at a time, or all of them over each other by
    // design.
    if (!layout || qobject_cast<QStackedLayout*>(layout) || layout->inherits("QMainWindowLayout"))
        return;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* inner = item->layout()) {
            CollectPlaced(inner, placed);
            continue;
        }
        QWidget* widget = item->widget();
        if (!widget || !widget->isVisible() || widget->isWindow())
            continue;
        QRect cells;
        if (grid) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells = QRect(column, row, columns, rows);
        }
        placed.push_back({widget, cells});
    }
}

// Widgets one layout sets side by side that lie on each other: the layout
// had less room than they need, and the one raised later hides the other
// (a screen's content under the tool bar). Widgets a grid puts in the same
// cell lie on each other by design.
QStringList OverlapFaults(QWidget* parent)
{
    QStringList faults;
    std::vector<PlacedWidget> placed;
    CollectPlaced(parent->layout(), placed);
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            if (!placed[a].cells.isNull() && placed[a].cells.intersects(placed[b].cells))
                continue;
            const QRect common = placed[a].widget->geometry() & placed[b].widget->geometry();
            // A shared edge of a pixel is rounding, not overlap.
            if (common.width() <= 1 || common.height() <= 1)
                continue;
            faults << QStringLiteral("%1 and %2: lie on each other (%3,%4 %5x%6 in %7)")
                          .arg(Name(placed[a].widget), Name(placed[b].widget))
                          .arg(common.x())
                          .arg(common.y())
                          .arg(common.width())
                          .arg(common.height())
                          .arg(Name(parent));
        }
    }
    return faults;
}

// A screen a page area hosts fills the area: shifted or too small, it
// leaves part of the window empty, and shifted or too large it reaches
// under the tool bars beside it.
QString HostedScreenFault(const QMdiArea* area)
{
    for (const QMdiSubWindow* screen : area->subWindowList()) {
        // A screen some pages take into their own layout has left the area.
        const bool hosted = screen->widget() && screen->widget()->parentWidget() == screen;
        if (!hosted || !screen->isVisible() || screen->geometry() == area->viewport()->rect())
            continue;
        const QRect placed = screen->geometry();
        return QStringLiteral("%1: its screen %2 does not fill it (%3,%4 %5x%6 in %7x%8)")
            .arg(Name(area), screen->widget() ? Name(screen->widget()) : Name(screen))
            .arg(placed.x())
            .arg(placed.y())
            .arg(placed.width())
            .arg(placed.height())
            .arg(area->viewport()->width())
            .arg(area->viewport()->height());
    }
    return {};
}

bool IsRelated(const QWidget* one, const QWidget* other)
{
    return one == other || one->isAncestorOf(other) || other->isAncestorOf(one);
}

// A control, list or table another widget of the window lies on, one it
// neither holds nor belongs to: the user sees the other widget there.
QString CoveredFault(QWidget* widget, QWidget* window, const QRect& seen)
{
    if (!IsControl(widget) && !qobject_cast<const QAbstractItemView*>(widget))
        return {};
    const QRect inner = seen.adjusted(1, 1, -1, -1);
    if (inner.width() <= 0 || inner.height() <= 0)
        return {};
    for (const QPoint& point : {inner.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        QWidget* shown = window->childAt(point);
        // A window's size grip sits on its corner by design.
        if (shown && !IsRelated(shown, widget) && !qobject_cast<QSizeGrip*>(shown))
            return QStringLiteral("%1: lies under %2 at %3,%4").arg(Name(widget), Name(shown)).arg(point.x()).arg(point.y());
    }
    return {};
}

} // namespace

QStringList LayoutFaults(QWidget* window)
{
    QStringList faults;
    if (!window)
        return {QStringLiteral("no window")};
    if (QScreen* screen = window->screen()) {
        const QRect frame = window->frameGeometry();
        if (!screen->geometry().contains(frame))
            faults << QStringLiteral("%1: the window (%2,%3 %4x%5) reaches past the screen")
                          .arg(Name(window))
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height());
    }
    faults << OverlapFaults(window);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0 || widget->window() != window)
            continue;
        faults << OverlapFaults(widget);
        if (const auto* area = qobject_cast<const QMdiArea*>(widget)) {
            const QString hosted = HostedScreenFault(area);
            if (!hosted.isEmpty())
                faults << hosted;
        }
        if (const auto* bar = qobject_cast<const QScrollBar*>(widget)) {
            for (const QWidget* up = bar->parentWidget(); up; up = up->parentWidget())
                if (IsToolBarArea(up))
                    faults << QStringLiteral("%1: shows a scroll bar").arg(Name(up));
            continue;
        }
        const QRect seen = SeenPart(widget, window);
        const QString covered = CoveredFault(widget, window, seen);
        if (!covered.isEmpty())
            faults << covered;
        if (!IsControl(widget) || InsideScrolledContent(widget, window))
            continue;
        const QRect full = InWindow(widget, window);
        if (seen != full) {
            faults << QStringLiteral("%1: cut off (%2,%3 %4x%5, %6x%7 seen)")
                          .arg(Name(widget))
                          .arg(full.x())
                          .arg(full.y())
                          .arg(full.width())
                          .arg(full.height())
                          .arg(seen.width())
                          .arg(seen.height());
            continue;
        }
        QString text = TextFault(widget);
        if (const auto* line = qobject_cast<const QLineEdit*>(widget); line && text.isEmpty())
            text = PlaceholderFault(line);
        if (!text.isEmpty())
            faults << Name(widget) + QStringLiteral(": ") + text;
    }
    faults.removeDuplicates();
    return faults;
}

QStringList ShownTexts(QWidget* window)
{
    QStringList texts;
    if (!window)
        return texts;
    auto add = [&texts](const QString& text) {
        const QString plain = PlainText(text).trimmed();
        if (!plain.isEmpty())
            texts << plain;
    };
    add(window->windowTitle());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (widget->isEnabled())
            add(widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(WithoutMnemonic(button->text()));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title());
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            add(line->placeholderText());
        else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            // A box's or a dialog's text; what the user types is theirs.
            if (text->isReadOnly())
                add(text->toPlainText());
        }
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A language chooser names each language in that language.
            if (combo->objectName() == QLatin1String("cmbLanguages"))
                continue;
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < model->columnCount(); ++i)
                    add(model->headerData(i, header->orientation()).toString());
        }
    }
    texts.removeDuplicates();
    return texts;
}

QStringList ForeignTexts(const QStringList& texts, bool russian)
{
    static const QRegularExpression notWords(
        QStringLiteral("\\S+://\\S+|www\\.\\S+|\\S+@\\S+\\.\\S+|\\*\\.\\w+|[\\w-]*\\.[a-z0-9]{2,4}\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression rawKey(QStringLiteral("^#[A-Za-z][A-Za-z0-9_]*$|(^|\\s)#[A-Z][A-Za-z0-9_]+"));
    QStringList foreign;
    for (const QString& text : texts) {
        // A folder a file dialog or a field shows is the user's, not the
        // program's words.
        if (text.startsWith(QLatin1Char('/')))
            continue;
        if (rawKey.match(text).hasMatch() || text == QLatin1String("Ok") || text == QLatin1String("Ок")) {
            foreign << text;
            continue;
        }
        if (russian) {
            QString words = text;
            words.remove(notWords);
            auto match = latinWord.globalMatch(words);
            while (match.hasNext()) {
                if (!velmoratest::KeptInRussian(match.next().captured())) {
                    foreign << text;
                    break;
                }
            }
        } else if (std::any_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; })) {
            foreign << text;
        } else if (text == QLatin1String("ok") || text == QLatin1String("yes") || text == QLatin1String("no") ||
                   text == QLatin1String("cancel")) {
            foreign << text;
        }
    }
    foreign.removeDuplicates();
    return foreign;
}

} // namespace screeninspection
