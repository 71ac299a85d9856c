#include "widgets/style/WidgetSizing.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Widgets with the given current widths.
class Row
{
public:
    explicit Row(std::initializer_list<int> widths)
    {
        for (int width : widths) {
            m_widgets.push_back(std::make_unique<QWidget>());
            m_widgets.back()->resize(width, 20);
            list << m_widgets.back().get();
        }
    }
    QList<QWidget*> list;

private:
    std::vector<std::unique_ptr<QWidget>> m_widgets;
};

TEST(EqualizeWidths, WidestPlusExtraFixedOnEveryWidget)
{
    Row row{80, 120, 120};
    EqualizeWidths(row.list, 10);
    for (QWidget* widget : row.list) {
        EXPECT_EQ(widget->minimumWidth(), 130);
        EXPECT_EQ(widget->maximumWidth(), 130);
        EXPECT_EQ(widget->width(), 130);
    }
}

TEST(EqualizeMinimumWidths, OnlyTheMinimumIsSet)
{
    Row row{50, 90, 70};
    EqualizeMinimumWidths(row.list, 0);
    for (QWidget* widget : row.list) {
        EXPECT_EQ(widget->minimumWidth(), 90);
        EXPECT_EQ(widget->maximumWidth(), QWIDGETSIZE_MAX);
    }
}

TEST(EqualizeWidths, FirstOfTheWidestWinsAndEmptyListsDoNothing)
{
    Row row{100, 60, 100};
    std::vector<QWidget*> order;
    ForEachWithWidestWidth(row.list, 5, [&order](QWidget* widget, int width) {
        order.push_back(widget);
        EXPECT_EQ(width, 105);
    });
    EXPECT_EQ(order, (std::vector<QWidget*>{row.list[0], row.list[1], row.list[2]}));
    bool called = false;
    ForEachWithWidestWidth({}, 5, [&called](QWidget*, int) { called = true; });
    EXPECT_FALSE(called);
    EqualizeWidths({}, 5);
    EqualizeWidths({nullptr}, 5);
}

TEST(ResetWidgetWidths, LiftsLimitsSetByAnEarlierEqualizing)
{
    Row row{80, 120};
    EqualizeWidths(row.list, 10);
    ResetWidgetWidths(row.list);
    for (QWidget* widget : row.list) {
        EXPECT_EQ(widget->minimumWidth(), 0);
        EXPECT_EQ(widget->maximumWidth(), QWIDGETSIZE_MAX);
    }
}

// A document of the given number of lines, laid out at a fixed width.
std::unique_ptr<QTextEdit> EditWithLines(int lines)
{
    auto edit = std::make_unique<QTextEdit>();
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("line %1").arg(i);
    edit->setPlainText(text.join(QLatin1Char('\n')));
    edit->document()->setTextWidth(200);
    return edit;
}

TEST(FitTextEditHeight, DocumentHeightBoundedByMinAndMax)
{
    auto shortEdit = EditWithLines(1);
    ASSERT_LT(shortEdit->document()->size().height(), 100);
    FitTextEditHeight(shortEdit.get(), 100, 300);
    EXPECT_EQ(shortEdit->height(), 100);
    EXPECT_EQ(shortEdit->maximumHeight(), 100);

    auto longEdit = EditWithLines(40);
    ASSERT_GT(longEdit->document()->size().height(), 300);
    FitTextEditHeight(longEdit.get(), 100, 300);
    EXPECT_EQ(longEdit->height(), 300);

    auto middle = EditWithLines(8);
    const int documentHeight = middle->document()->size().toSize().height();
    ASSERT_GT(documentHeight, 100);
    ASSERT_LT(documentHeight, 300);
    FitTextEditHeight(middle.get(), 100, 300);
    EXPECT_EQ(middle->height(), documentHeight);
    // Measured at the edit's own text width.
    EXPECT_EQ(middle->document()->textWidth(), 200);
    FitTextEditHeight(nullptr, 1, 2);
}

TEST(FitTextEditToDocument, MinimumIsTheDocumentWithRoomForTheFrame)
{
    auto edit = EditWithLines(3);
    FitTextEditToDocument(edit.get());
    const QSize document = edit->document()->size().toSize();
    EXPECT_EQ(edit->minimumWidth(), document.width());
    EXPECT_EQ(edit->minimumHeight(), static_cast<int>(document.height() * 1.2f));
    FitTextEditToDocument(nullptr);
}

} // namespace
