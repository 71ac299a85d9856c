#include "widgets/batchactions/BatchActionsButtonWithMenu.h"
#include "widgets/batchactions/ComboBoxBatchActions.h"

#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaBatchDialog", text);
}

QStringList TextsOf(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// One spy per signal, in the order public, unlisted, private, static,
// motion, remove.
template <typename Control>
std::vector<std::unique_ptr<QSignalSpy>> SpyAll(Control* control)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalSetPublic));
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalSetUnlisted));
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalSetPrivate));
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalSetStatic));
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalSetMotion));
    spies.push_back(std::make_unique<QSignalSpy>(control, &Control::SignalRemove));
    return spies;
}

std::vector<int> Counts(const std::vector<std::unique_ptr<QSignalSpy>>& spies)
{
    std::vector<int> counts;
    for (const auto& spy : spies)
        counts.push_back(spy->count());
    return counts;
}

TEST(BatchActionsButtonWithMenu, EachKindHasItsRowsAndRemoveIsOneAction)
{
    BatchActionsButtonWithMenu button;
    EXPECT_EQ(button.MenuKind(), 0);
    EXPECT_EQ(button.MenuHeight(), 0);
    EXPECT_EQ(TextsOf(button.Menu(0)->actions()),
              QStringList({Tr("Set public"), Tr("Set unlisted"), Tr("Set private"), Tr("Remove")}));
    EXPECT_EQ(TextsOf(button.Menu(1)->actions()), QStringList({Tr("Set motion"), Tr("Set static"), Tr("Remove")}));
    EXPECT_EQ(TextsOf(button.Menu(2)->actions()), QStringList({Tr("Remove")}));
    EXPECT_EQ(button.Menu(0)->actions().last(), button.Menu(2)->actions().last());

    const auto spies = SpyAll(&button);
    for (int kind = 0; kind < 3; ++kind) {
        button.SetMenuKind(kind);
        button.Menu(kind)->actions().last()->trigger();
    }
    EXPECT_EQ(Counts(spies), std::vector<int>({0, 0, 0, 0, 0, 3}));
    button.Menu(1)->actions().at(0)->trigger();
    EXPECT_EQ(spies[4]->count(), 1);
}

TEST(BatchActionsButtonWithMenu, TheMenuIsAsWideAsItsWidestTextOrTheButton)
{
    BatchActionsButtonWithMenu button;
    button.SetMenuKind(2);
    EXPECT_EQ(button.MenuSize(), QSize(130, 33));
    EXPECT_GT(button.MenuHeight(), 6);

    QAction* remove = button.Menu(2)->actions().first();
    QFont large = remove->font();
    large.setPointSize(40);
    remove->setFont(large);
    button.SetMenuKind(2);
    const int text = QFontMetrics(large).horizontalAdvance(remove->text());
    ASSERT_GT(text * 1.1f, 130.0f);
    EXPECT_EQ(button.MenuSize().width(), static_cast<int>(text * 1.1f));
    EXPECT_TRUE(button.Menu(0)->styleSheet().contains(QStringLiteral("min-width: %1px").arg(button.MenuSize().width())));
}

TEST(BatchActionsButtonWithMenu, AKindWithoutAMenuKeepsTheCurrentOne)
{
    BatchActionsButtonWithMenu button;
    button.SetMenuKind(1);
    const int height = button.MenuHeight();
    for (int kind : {-1, 3, 42})
        button.SetMenuKind(kind);
    EXPECT_EQ(button.MenuKind(), 1);
    EXPECT_EQ(button.MenuHeight(), height);
}

TEST(BatchActionsButtonWithMenu, RetranslatedActionsStillFireOnce)
{
    BatchActionsButtonWithMenu button;
    QAction* old = button.Menu(0)->actions().first();
    QSignalSpy destroyed(old, &QObject::destroyed);
    button.Retranslate();
    EXPECT_EQ(destroyed.count(), 1);
    ASSERT_EQ(button.Menu(0)->actions().size(), 4);
    QSignalSpy pub(&button, &BatchActionsButtonWithMenu::SignalSetPublic);
    button.Menu(0)->actions().first()->trigger();
    EXPECT_EQ(pub.count(), 1);
}

TEST(ComboBoxBatchActions, ThePlaceholderHeadsTheRowsOfTheKind)
{
    ComboBoxBatchActions box;
    EXPECT_EQ(box.count(), 0);
    box.AddPlaceholder(); // nothing to head
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(box.HasPlaceholder());

    box.SetKind(1);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), Tr("Take action"));
    EXPECT_EQ(box.currentIndex(), 0);
    box.AddPlaceholder();
    box.AddPlaceholder();
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(1), Tr("Set motion"));
    for (int row = 0; row < box.count(); ++row)
        EXPECT_EQ(box.itemData(row, Qt::SizeHintRole).toSize(), box.PopupSize());
    EXPECT_EQ(box.PopupSize().height(), 33);
    EXPECT_GE(box.PopupSize().width(), 166);

    box.RemovePlaceholder();
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.ActionAt(0)->text(), Tr("Set motion"));
    box.SetKind(7); // no rows of its own, and so no placeholder
    EXPECT_EQ(box.count(), 0);
}

// Opens the list, clicks a row and returns what each signal counted.
std::vector<int> ChooseFromList(ComboBoxBatchActions& box, int row)
{
    const auto spies = SpyAll(&box);
    box.showPopup();
    QAbstractItemView* list = box.view();
    EXPECT_FALSE(box.HasPlaceholder());
    const QModelIndex index = list->model()->index(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    return Counts(spies);
}

TEST(ComboBoxBatchActions, AChosenRowFiresItsSignalOnceAndTheBoxShowsTheHintAgain)
{
    ComboBoxBatchActions box;
    box.SetKind(0);
    box.show();
    struct
    {
        int row;
        std::vector<int> counts;
    } choices[] = {
        {1, {0, 1, 0, 0, 0, 0}}, // "Set unlisted"
        {3, {0, 0, 0, 0, 0, 1}}, // "Remove"
        {0, {1, 0, 0, 0, 0, 0}}, // "Set public", current while the list is open
    };
    for (const auto& choice : choices) {
        EXPECT_EQ(ChooseFromList(box, choice.row), choice.counts) << choice.row;
        EXPECT_FALSE(box.view()->isVisible());
        EXPECT_EQ(box.currentText(), Tr("Take action"));
        EXPECT_EQ(box.count(), 5);
    }

    // The only row of "remove only" can be chosen as well.
    box.SetKind(2);
    EXPECT_EQ(ChooseFromList(box, 0), std::vector<int>({0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(box.currentText(), Tr("Take action"));
}

TEST(ComboBoxBatchActions, ThePlaceholderRowFiresNothing)
{
    ComboBoxBatchActions box;
    box.SetKind(0);
    const auto spies = SpyAll(&box);
    box.OnActionChanged(0);
    box.setCurrentIndex(2); // a program's choice is no operator's action
    EXPECT_EQ(Counts(spies), std::vector<int>(6, 0));
    // A key on the closed box is a choice.
    box.show();
    box.setFocus();
    box.setCurrentIndex(0);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(Counts(spies), std::vector<int>({1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST(ComboBoxBatchActions, ALanguageChangeRebuildsTheRowsOfTheLastKind)
{
    ComboBoxBatchActions box;
    box.SetKind(1);
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    QCoreApplication::processEvents();
    ASSERT_NE(Tr("Set motion"), QStringLiteral("Set motion"));
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), Tr("Take action"));
    EXPECT_EQ(box.itemText(1), Tr("Set motion"));
    QSignalSpy motion(&box, &ComboBoxBatchActions::SignalSetMotion);
    box.OnActionChanged(1);
    EXPECT_EQ(motion.count(), 1);
}

TEST(BatchActionsScreenshot, TheMenuOpensOverItsButtonOnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("BatchActionsOnX.*")));
}

TEST(BatchActionsOnX, MenuBottomOnTheButtonTop)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of BatchActionsScreenshot.TheMenuOpensOverItsButtonOnAnXServer";
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget#window{background: rgb(241, 242, 242);}"));
    window.setObjectName(QStringLiteral("window"));
    auto* layout = new QVBoxLayout(&window);
    auto* button = new BatchActionsButtonWithMenu(&window);
    button->setText(QStringLiteral("Actions"));
    button->setFixedSize(130, 33);
    layout->addStretch(1);
    layout->addWidget(button);
    window.setGeometry(700, 400, 300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Also before any kind is set the menu opens above the button.
    for (int kind : {-1, 1, 0}) {
        if (kind >= 0)
            button->SetMenuKind(kind);
        QRect frame;
        QTimer::singleShot(0, [&] {
            frame = button->Menu(button->MenuKind())->geometry();
            button->Menu(button->MenuKind())->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(frame.bottom() + 1, button->mapToGlobal(QPoint(0, 0)).y()) << kind;
    }

    QRect menuFrame;
    QImage shot;
    QTimer::singleShot(0, [&] {
        QMenu* menu = button->Menu(0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menuFrame = menu->geometry();
        const QPoint top = button->mapToGlobal(QPoint(0, 0));
        const QRect area = menuFrame.united(QRect(top, button->size())).adjusted(-10, -10, 10, 10);
        shot = velmoratest::GrabScreenArea(area);
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const QPoint buttonTop = button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menuFrame.left(), buttonTop.x());
    EXPECT_EQ(menuFrame.bottom() + 1, buttonTop.y());
    EXPECT_GE(menuFrame.width(), button->MenuSize().width());
    EXPECT_TRUE(velmoratest::SaveScreenshot(shot, QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("batch_menu.png")));
}

} // namespace
