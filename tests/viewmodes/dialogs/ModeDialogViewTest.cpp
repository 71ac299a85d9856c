#include "viewmodes/dialogs/IModeDialog.h"
#include "viewmodes/dialogs/ModeDialogDelegate.h"
#include "viewmodes/dialogs/ModeDialogPresenter.h"
#include "viewmodes/dialogs/ModeDialogView.h"
#include "viewmodes/dialogs/QuestionAnswer.h"
#include "viewmodes/dialogs/ShowLogoInLabel.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

} // namespace

// The main window's receiving end of the screens' requests.
class TestMainWindow : public QObject
{
    Q_OBJECT
public:
    int resizes = 0;
    std::vector<bool> enables;

public slots:
    void ResizeSlot() { ++resizes; }
    void SetEnabledButtons(bool enabled) { enables.push_back(enabled); }
};

namespace {

class PlainScreen : public IModeDialog
{
public:
    explicit PlainScreen(QObject* mainWindow = nullptr) : IModeDialog(ModeDialogInfo{mainWindow, nullptr, nullptr, nullptr, nullptr}) {}
    QWidget* ViewWidget() override { return &widget; }
    void Close() override { calls.push_back("Close"); }
    void InitStyleSheet() override { calls.push_back("InitStyleSheet"); }
    void OnOpen() override { calls.push_back("OnOpen"); }
    void OnAfterOpen() override { calls.push_back("OnAfterOpen"); }
    void OnBeforeClose() override { calls.push_back("OnBeforeClose"); }
    void OnChangeEvent(QEvent*) override { calls.push_back("OnChangeEvent"); }
    void OnResize() override { calls.push_back("OnResize"); }
    void SetEnabledButtons(bool enabled) override { calls.push_back(enabled ? "SetEnabledButtons 1" : "SetEnabledButtons 0"); }

    QWidget widget;
    std::vector<std::string> calls;
};

class PlainView : public ModeDialogView
{
public:
    explicit PlainView(QObject* mainWindow = nullptr) : ModeDialogView(ModeDialogInfo{mainWindow, nullptr, nullptr, nullptr, nullptr}) {}
    QWidget* ViewWidget() override { return &widget; }
    void OnBeforeOpen() override { calls.push_back("OnBeforeOpen"); }
    void OnOpen() override { calls.push_back("OnOpen"); }
    void OnBeforeClose() override { calls.push_back("OnBeforeClose"); }
    void OnChangeEvent(QEvent*) override { calls.push_back("OnChangeEvent"); }
    void ClickContinue() { CallDelegate(&IModeDialogDelegate::OnContinue); }
    void ClickBack() { CallDelegate(&IModeDialogDelegate::OnBack); }

    QWidget widget;
    std::vector<std::string> calls;
};

class CountingPresenter : public ModeDialogPresenter
{
public:
    void OnContinue() override { ++continues; }
    void OnBack() override { ++backs; }
    void OnClose() override {}
    void CreateView(ModeDialogInfo) override {}
    void CreateInteractor() override {}
    int continues = 0;
    int backs = 0;
};

class ClosingDelegate : public ModeDialogDelegate
{
public:
    using ModeDialogDelegate::ModeDialogDelegate;
    void OnClose() override {}
};

TEST(ModeDialogTest, HooksAndChangeEventsFollowTheOpenState)
{
    PlainScreen screen;
    QEvent change(QEvent::LanguageChange);
    screen.ChangeEvent(&change);
    screen.BeforeOpen();
    EXPECT_TRUE(screen.IsViewOpen());
    screen.ChangeEvent(&change);
    screen.Resize();
    screen.EnableButtons(false);
    screen.AfterOpen();
    screen.BeforeClose();
    screen.ChangeEvent(&change);
    EXPECT_FALSE(screen.IsViewOpen());
    EXPECT_THAT(screen.calls, ElementsAre("InitStyleSheet", "OnOpen", "OnChangeEvent", "OnResize", "SetEnabledButtons 0",
                                          "OnAfterOpen", "OnBeforeClose"));
}

TEST(ModeDialogTest, ResizeAndEnableRequestsReachTheMainWindow)
{
    TestMainWindow mainWindow;
    PlainScreen screen(&mainWindow);
    emit screen.SignalResize();
    emit screen.SignalEnableButtons(false);
    EXPECT_EQ(mainWindow.resizes, 1);
    EXPECT_THAT(mainWindow.enables, ElementsAre(false));

    PlainView view(&mainWindow);
    emit view.SignalResize();
    emit view.SignalEnableButtons(true);
    EXPECT_EQ(mainWindow.resizes, 2);
    EXPECT_THAT(mainWindow.enables, ElementsAre(false, true));

    // A receiver without those slots is simply not connected.
    QObject other;
    PlainScreen unconnected(&other);
    emit unconnected.SignalResize();
}

TEST(ModeDialogTest, PlainScreenLetsEverySwitchHappen)
{
    DestroyViewModeManager();
    PlainScreen screen;
    EXPECT_TRUE(screen.CanSwitchTo(12));
    EXPECT_FALSE(screen.HoldsSwitch(12));
}

TEST(ModeDialogViewTest, HooksAndChangeEventsFollowTheOpenState)
{
    PlainView view;
    QEvent change(QEvent::LanguageChange);
    view.ChangeEvent(&change);
    view.BeforeOpen();
    view.ChangeEvent(&change);
    view.BeforeClose();
    view.ChangeEvent(&change);
    EXPECT_THAT(view.calls, ElementsAre("OnBeforeOpen", "OnOpen", "OnChangeEvent", "OnBeforeClose"));
}

TEST(ModeDialogViewTest, ActionsReachThePresenterOnlyWhileTheDelegateLives)
{
    CountingPresenter presenter;
    auto delegate = std::make_shared<ClosingDelegate>(&presenter);
    PlainView view;
    view.ClickContinue(); // no delegate yet
    view.SetDelegate(delegate);
    view.ClickContinue();
    view.ClickBack();
    EXPECT_EQ(presenter.continues, 1);
    EXPECT_EQ(presenter.backs, 1);
    delegate.reset();
    view.ClickContinue();
    EXPECT_EQ(presenter.continues, 1);

    ClosingDelegate orphan(nullptr);
    orphan.OnContinue();
    orphan.OnBack();
}

TEST(ModeDialogViewTest, PresenterWithoutAViewIgnoresRequests)
{
    CountingPresenter presenter;
    EXPECT_EQ(presenter.ViewWidget(), nullptr);
    presenter.Open(nullptr);
    presenter.BeforeOpen();
    presenter.Resize();
    presenter.SetWindowFlags(Qt::FramelessWindowHint);
    DestroyViewModeManager();
    EXPECT_TRUE(presenter.CanSwitchTo(12));
}

TEST(ModeDialogViewTest, LogoIsScaledToTheHeightAndShiftsTheNeighbour)
{
    PlainView view;
    view.SetLogo(nullptr, nullptr, 20); // nothing to do

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new QLabel;
    auto* neighbour = new QWidget;
    neighbour->setContentsMargins(1, 2, 3, 4);
    layout->addWidget(label);
    layout->addWidget(neighbour);
    row.show();

    view.SetLogo(label, neighbour, 20);

    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QPixmap logo = label->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(logo.height(), static_cast<int>(20 * ratio));
    EXPECT_EQ(logo.width(), static_cast<int>(80 * ratio)); // 40 x 10 source
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(label->width(), 80) << "the label laid out around its logo";
    EXPECT_EQ(neighbour->contentsMargins(), QMargins(label->width(), 2, 3, 4));

    // Without a neighbour only the label changes.
    neighbour->setContentsMargins(1, 2, 3, 4);
    auto* alone = new QLabel;
    layout->addWidget(alone);
    ShowLogoInLabel(alone, nullptr, 10);
    EXPECT_EQ(alone->pixmap(Qt::ReturnByValue).height(), static_cast<int>(10 * ratio));
    EXPECT_EQ(neighbour->contentsMargins(), QMargins(1, 2, 3, 4));
}

// A screen shows its logo anew on a language change, inside whatever event
// brought it (a dialog's own loop, say): what else waits in the queue, such
// as the next step a chooser posted, runs after it, not within.
TEST(ModeDialogViewTest, ShowingTheLogoRunsNothingElseThatWaits)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new QLabel;
    auto* neighbour = new QWidget;
    layout->addWidget(label);
    layout->addWidget(neighbour);
    row.show();
    bool ranWithin = false;
    bool showing = true;
    QMetaObject::invokeMethod(&row, [&] { ranWithin = showing; }, Qt::QueuedConnection);
    ShowLogoInLabel(label, neighbour, 20);
    showing = false;
    EXPECT_FALSE(ranWithin);
    EXPECT_GE(label->width(), 80);
    EXPECT_EQ(neighbour->contentsMargins().left(), label->width());
    QCoreApplication::processEvents();
}

TEST(QuestionAnswerTest, MessageBoxResultsMapToAnswers)
{
    EXPECT_EQ(MapQuestionAnswer(0x4000), 0);
    EXPECT_EQ(MapQuestionAnswer(0x10000), 1);
    EXPECT_EQ(MapQuestionAnswer(0x400000), 2);
    EXPECT_EQ(MapQuestionAnswer(0), 2);
}

} // namespace

#include "ModeDialogViewTest.moc"
