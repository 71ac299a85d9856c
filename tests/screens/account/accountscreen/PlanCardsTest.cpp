// The plan cards the account view builds from plan records: the views row,
// the number row, the feature icons, the dark enterprise card and which
// signal a card's button sends.
#include "screens/account/accountscreen/AccountView.h"
#include "screens/account/accountscreen/PlanItem.h"
#include "tests/screens/account/support/AccountTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a plan record with just the fields the cards are tested on. The title is the same for
// every plan, and no price is set.
SharedPlanData Plan(int level, int kind, int views, int embeddings, bool noWatermark, bool unlisted, bool hdzoom)
{
    auto plan = std::make_shared<PlanData>(level);
    plan->kind = kind;
    plan->title = QStringLiteral("Plan");
    plan->views = views;
    plan->embeddings = embeddings;
    plan->noWatermark = noWatermark;
    plan->unlistedModels = unlisted;
    plan->hdzoom = hdzoom;
    return plan;
}

// Walks the check rows upwards, so the result is in rising order and can be compared directly with
// a written list.
std::vector<int> CheckedRows(const PlanItem& card)
{
    std::vector<int> rows;
    for (int row = PlanItem::kFirstCheckRow; row < PlanItem::kRowCount; ++row)
        if (card.IsRowChecked(row))
            rows.push_back(row);
    return rows;
}

TEST(PlanCards, RowsFollowKindLevelAndFeatures)
{
    accounttest::EnglishTexts english;
    struct Case
    {
        const char* name;
        SharedPlanData plan;
        QString numberRow;
        QString viewsRow;
        std::vector<int> checked;
    };
    const std::vector<int> all{4, 5, 6, 7, 8, 9, 10, 11};
    // At level 35, noWatermark checks row 4, unlistedModels row 5 and hdzoom row 6, while rows 7
    // to 9 come with the level itself: the last case sets only noWatermark and gets 4, 7, 8, 9.
    // Two plans ignore their flags: enterprise has none set and checks all rows, free has all set
    // and checks none. Free also shows 5 instead of its 99 embeddings. The stars after the views
    // follow the level, two for 35 and one for 30.
    const Case cases[] = {
        {"business", Plan(35, 3, 25000, 200, true, true, true), "200", "25,000 **", {4, 5, 6, 7, 8, 9}},
        {"premium", Plan(30, 3, 25000, 50, true, false, true), "50", "25,000 *", {4, 6}},
        {"kind 2", Plan(20, 2, 25000, 9, false, false, false), "9", "25,000", {}},
        {"enterprise", Plan(40, 4, 0, 0, false, false, false), "Unlimited", "High traffic volume", all},
        {"free", Plan(0, 0, 2000, 99, true, true, true), "5", "2,000", {}},
        {"no watermark only", Plan(35, 3, 100, 1, true, false, false), "1", "100 **", {4, 7, 8, 9}},
    };
    // The host is declared before the view, so the view is destroyed first and removes itself from
    // its parent, which then does not delete it again.
    QWidget host;
    AccountView view(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test owns each card and deletes it at the end of the round, before the view goes.
        std::unique_ptr<PlanInfoItem> card(view.CreatePlanCard(c.plan));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Row(2)->text(), c.numberRow);
        EXPECT_EQ(card->Row(3)->text(), c.viewsRow);
        EXPECT_EQ(CheckedRows(*card), c.checked);
        // An unchecked row has an icon too, so no row may be left without a picture.
        for (int row = PlanItem::kFirstCheckRow; row < PlanItem::kRowCount; ++row)
            EXPECT_FALSE(card->Row(row)->pixmap(Qt::ReturnByValue).isNull()) << row;
    }
}

TEST(PlanCards, TheEnterpriseCardIsDarkWithWhiteChecksAndAQuote)
{
    accounttest::EnglishTexts english;
    QWidget host;
    AccountView view(&host);
    std::unique_ptr<PlanInfoItem> card(view.CreatePlanCard(Plan(40, 4, 0, 0, false, false, false)));
    EXPECT_EQ(card->Row(1)->text(), QStringLiteral("Get a quote"));
    EXPECT_TRUE(card->autoFillBackground());
    // The colour group is named, so the result does not depend on whether the window is active.
    EXPECT_EQ(card->palette().color(QPalette::Inactive, QPalette::Window), QColor(34, 34, 34));
    EXPECT_TRUE(card->styleSheet().contains(QStringLiteral("color: rgb(255, 255, 255)")));
    // White checks draw light pixels, the others dark ones.
    std::unique_ptr<PlanInfoItem> light(view.CreatePlanCard(Plan(35, 3, 1, 1, true, false, false)));
    const QImage white = card->Row(4)->pixmap(Qt::ReturnByValue).toImage();
    const QImage black = light->Row(4)->pixmap(Qt::ReturnByValue).toImage();
    // Returns the highest grey value among nearly opaque pixels. Transparent background and soft
    // edges are skipped, since their colour says little about the drawn mark; an image without
    // opaque pixels gives 0.
    auto brightest = [](const QImage& image) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 200)
                    best = std::max(best, qGray(image.pixel(x, y)));
        return best;
    };
    EXPECT_GT(brightest(white), 200);
    EXPECT_LT(brightest(black), 100);
}

TEST(PlanCards, EachCardButtonSendsItsPlansSignalAndAnUnknownLevelSendsNone)
{
    QWidget host;
    AccountView view(&host);
    // The signals come from the view, not from the card, so the spies watch the view and serve all
    // the cards made below.
    QSignalSpy free(&view, &AccountView::ActivateFreePlan);
    QSignalSpy premium(&view, &AccountView::ActivatePremiumPlan);
    QSignalSpy business(&view, &AccountView::ActivateBusinessPlan);
    QSignalSpy enterprise(&view, &AccountView::ActivateEnterprisePlan);
    struct Case
    {
        int level;
        int kind;
        std::vector<int> counts; // free, premium, business, enterprise
    };
    // The counts add up over the cases, so each row differs from the one before only by the signal
    // just sent. Level 36 belongs to no known plan: its row repeats the previous one, so its click
    // sent nothing.
    const Case cases[] = {{0, 0, {1, 0, 0, 0}}, {30, 3, {1, 1, 0, 0}}, {35, 3, {1, 1, 1, 0}},
                          {40, 4, {1, 1, 1, 1}}, {36, 3, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::unique_ptr<PlanInfoItem> card(view.CreatePlanCard(Plan(c.level, c.kind, 1, 1, false, false, false)));
        view.SetBuyButton(card.get());
        card->Button()->click();
        EXPECT_EQ((std::vector<int>{free.count(), premium.count(), business.count(), enterprise.count()}), c.counts);
    }
}

} // namespace
