#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInPresenter.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString WriteAccounts(const velmoratest::TempDir& dir, const char* text)
{
    const QString path = QString::fromStdString(dir.File("accounts.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

TEST(SavedAccounts, ReadsEveryUserAndTheCurrentOne)
{
    velmoratest::TempDir dir;
    SavedAccounts accounts(WriteAccounts(dir, "<?xml version=\"1.0\"?>\n<Accounts><User>ann</User><User>Ann</User>"
                                              "<User>ann</User><CurrentUser>Ann</CurrentUser><Credentials>00</Credentials>"
                                              "<Jwt/></Accounts>"));
    accounts.Load();
    EXPECT_EQ(accounts.GetUsers(), (QStringList{"ann", "Ann", "ann"}));
    EXPECT_EQ(accounts.GetCurrentUser(), QStringLiteral("Ann"));
}

TEST(SavedAccounts, ADamagedFileKeepsWhatCameBeforeTheDamageAndAMissingOneNothing)
{
    velmoratest::TempDir dir;
    SavedAccounts damaged(WriteAccounts(dir, "<Accounts><User>bob</User><<User>eve</User></Accounts>"));
    damaged.Load();
    EXPECT_EQ(damaged.GetUsers(), QStringList{"bob"});

    SavedAccounts missing(QString::fromStdString(dir.File("none.xml")));
    missing.Load();
    EXPECT_TRUE(missing.GetUsers().isEmpty());
    EXPECT_TRUE(missing.GetCurrentUser().isEmpty());
}

TEST(SignInPresenter, WorkingOfflineAnswersOneAndClosingZero)
{
    {
        SignInPresenter presenter;
        presenter.ShowConnectDevices(true);
        QTimer::singleShot(0, presenter.WorkOfflineButton(), &QPushButton::click);
        EXPECT_EQ(presenter.Exec(), 1);
        EXPECT_FALSE(presenter.ConnectDevicesButton()->isHidden());
    }
    {
        SignInPresenter presenter;
        QTimer::singleShot(0, presenter.View(), &QDialog::reject);
        EXPECT_EQ(presenter.Exec(), 0);
        EXPECT_TRUE(presenter.ConnectDevicesButton()->isHidden()) << "hidden unless a caller shows it";
    }
}

namespace {

// The sign-in dialog on screen, if any.
QDialog* VisibleSignInView()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == QLatin1String("SignInView"))
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

} // namespace

TEST(SignInGate, AsksOnlyWhileNobodyIsSignedInAndRunsTheDialogOnlyWhenAccepted)
{
    SignInGate& gate = SignInGate::Instance();
    QWidget parent;

    // Signed in: no question, the state comes back.
    gate.SetState(2);
    {
        auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Escape);
        EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 2);
        EXPECT_TRUE(boxes->Texts().empty());
    }

    // Declined: no dialog, still nobody.
    gate.SetState(0);
    {
        auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Escape);
        // (A sign-in dialog here would wait for an answer nobody gives.)
        EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 0);
        EXPECT_EQ(boxes->Texts().size(), 1u);
    }

    // Accepted: the sign-in dialog runs over the parent; whoever it signs in
    // is the answer.
    auto boxes = screentest::ScriptedBoxes::Install();
    QWidget* dialogParent = nullptr;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QDialog* view = VisibleSignInView()) {
            answer.stop();
            dialogParent = view->parentWidget();
            gate.SetState(1);
            view->accept();
        }
    });
    answer.start();
    EXPECT_EQ(gate.EnsureSignedIn(&parent, true, false), 1);
    EXPECT_EQ(dialogParent, &parent);
    gate.SetState(0);
}
