/*
 * Checks how a tool bar derives the fixed width of its scroll area from the texts of its buttons.
 * The expected width is the longest measured text plus 20 pixels, or the given minimum if that is
 * larger, plus the scroll bar's width. Buttons whose names IsMeasuredButton rejects are left out,
 * and with none to measure the content's own width is used. The texts are built to an exact pixel
 * width, so the figures hold whatever font is in use.
 */
#include "screens/mainwindow/toolbar/VexaToolBar.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A text exactly `width` pixels wide in the font, made of two letters.
QString TextOfWidth(const QFont& font, int width)
{
    // Tries pairs of a wide and a narrow letter: n wide ones, then narrow ones until the width is
    // reached. If that overshoots, the next n is tried. For 180 pixels and a wide letter of 13, n
    // runs from 0 to 13. The whole text is measured each time because kerning can make it differ
    // from the sum of its letters. The result is empty when no pair fits, which callers have to
    // check.
    const QFontMetrics metrics(font);
    for (QChar a : QStringLiteral("MWmwHNxo"))
        for (QChar b : QStringLiteral("il.,'|!t")) {
            const int wa = metrics.horizontalAdvance(a);
            for (int n = 0; n * wa <= width; ++n) {
                QString text = QString(n, a);
                while (metrics.horizontalAdvance(text) < width)
                    text += b;
                if (metrics.horizontalAdvance(text) == width)
                    return text;
            }
        }
    return QString();
}

// One bar in its scroll area, with buttons of given names and texts.
class ToolBarWidth : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area = std::make_unique<QScrollArea>();
        content = new QWidget;
        layout = new QVBoxLayout(content);
        area->setWidget(content);
        root = std::make_shared<VexaToolBar>();
        root->SetWidget(content);
        root->SetScrollArea(area.get());
    }

    QToolButton* AddButton(const char* name, const QString& text, bool fixedNarrow = false)
    {
        auto* button = new QToolButton(content);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Keeps a long text from widening the content through the layout, so the content's width
        // and the text's stay apart.
        if (fixedNarrow)
            button->setFixedSize(40, 30);
        layout->addWidget(button);
        return button;
    }

    int ScrollBarWidth() const { return area->verticalScrollBar()->sizeHint().width(); }

    std::unique_ptr<QScrollArea> area;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
    std::shared_ptr<VexaToolBar> root;
};

TEST(ToolBarMeasuredButtons, SkipsTheFixedNamesAndTurntableInAnyCase)
{
    // The fixed names must match as a whole, so btnImportObjects is measured, while turntable
    // counts anywhere in a name.
    const std::pair<const char*, bool> cases[] = {
        {"btnSave", true},           {"btnImportObj", false},      {"BTNIMPORTOBJ", false},
        {"btnImportObjects", true},  {"btnSaveCutParams", false},  {"btnCustomUpload", false},
        {"btnExternalCamera", false}, {"btnTURNTABLEStart", false}, {"turntable", false},
        {"btnTurnTable", false},     {"btnTurn_table", true},      {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VexaToolBar::IsMeasuredButton(QLatin1String(c.first)), c.second) << c.first;
}

TEST_F(ToolBarWidth, OnlyUnmeasuredButtonsGiveTheContentWidth)
{
    const QString longText = QString(80, QLatin1Char('W'));
    AddButton("btnImportObj", longText, true);
    AddButton("btnMoveTURNTABLEHead", longText, true)->hide();
    area->show();
    root->FitWidth(-1);
    const int textWidth = QFontMetrics(content->font()).horizontalAdvance(longText);
    EXPECT_EQ(root->GetWidth(), content->width() + ScrollBarWidth());
    EXPECT_LT(root->GetWidth(), textWidth) << "the long texts are not measured";
    EXPECT_EQ(area->minimumWidth(), root->GetWidth());
    EXPECT_EQ(area->maximumWidth(), root->GetWidth());
}

TEST_F(ToolBarWidth, TheMinimumWinsOnlyOverANarrowerText)
{
    const QString text = TextOfWidth(content->font(), 180);
    ASSERT_FALSE(text.isEmpty()) << "no 180-px text in this font";
    AddButton("btnLongest", text, true);
    AddButton("btnShort", QStringLiteral("ab"));
    AddButton("btnHidden", QStringLiteral("a"))->hide();
    // At about 360 pixels it would win if it were measured, so a result of 200 shows that it is
    // skipped.
    AddButton("btnImportObj", text + text); // not measured
    area->show();

    // The text asks for 180 + 20 = 200. A minimum of 100, 0 or -1 loses to that, 200 ties with it,
    // and 201 wins by one pixel.
    const std::pair<int, int> cases[] = {{300, 300}, {100, 200}, {-1, 200}, {0, 200}, {200, 200}, {201, 201}};
    for (const auto& c : cases) {
        root->FitWidth(c.first);
        EXPECT_EQ(root->GetWidth(), c.second + ScrollBarWidth()) << "minimum " << c.first;
        EXPECT_EQ(area->width(), root->GetWidth());
    }
    root->UnfixWidth();
    EXPECT_EQ(area->minimumWidth(), 0);
    // Qt's own maximum widget size, meaning no limit.
    EXPECT_EQ(area->maximumWidth(), 16777215);
    EXPECT_EQ(root->GetWidth(), 201 + ScrollBarWidth()) << "the width field keeps the last fit";
}

TEST_F(ToolBarWidth, HiddenButtonsAreMeasuredAndChildrenFitTheSameArea)
{
    const QString text = TextOfWidth(content->font(), 180);
    ASSERT_FALSE(text.isEmpty());
    auto* frame = new QWidget(content);
    layout->addWidget(frame);
    auto* inner = new QToolButton(frame);
    inner->setObjectName(QStringLiteral("btnDeep"));
    inner->setText(text);
    inner->hide();
    ASSERT_TRUE(root->AddButton(3, frame));
    area->show();
    // The button is hidden and CollectButtons has not run, so the fit must find it by walking the
    // node's widget.
    root->GetChild(3)->FitWidth(-1);
    EXPECT_EQ(area->width(), 200 + ScrollBarWidth());
    EXPECT_EQ(root->GetChildNode(3)->GetWidth(), 200 + ScrollBarWidth());
    EXPECT_EQ(root->GetWidth(), -1) << "the width field is the fitting node's";
}

} // namespace
