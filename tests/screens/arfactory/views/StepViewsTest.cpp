/*
 * Drives the hologram creation and edit dialogs through their real presenters, finding widgets by
 * object name and clicking or typing as a user would. The fixture gives each test a fresh
 * temporary folder, photo session and AR data, and Make hands these to the presenter under test.
 * The flow is the same throughout: create the presenter, call Show, find the visible dialog, act
 * on it, then check callbacks, recorded message boxes and labels. Closing is counted rather than
 * flagged, so a second close notification fails a test. Several tests also save a screenshot.
 */
#include "screens/arfactory/presenters/CreateHologramStep1Presenters.h"
#include "screens/arfactory/presenters/CreateHologramStep2Presenter.h"
#include "screens/arfactory/presenters/EditHologramPresenter.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"
#include "widgets/hologram/HologramStepsWidget.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using screentest::ScriptedBoxes;
using velmoratest::WaitUntil;

namespace {

class StepViews : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The language belongs to the shared Translator
    // instance, so it stays set for all the tests here.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The session's temp folder lies inside m_dir, so m_dir has to be valid first; the
        // assertion above ends SetUp otherwise.
        m_temp = vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("session-temp")).toStdString());
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(m_temp);
        m_session->CreateSession();
        m_session->SetSessionPath(m_dir.filePath(QStringLiteral("shoe.vxm")));
    }

    // Works for any presenter whose Create takes the session, the AR data and a third argument
    // that is null here. The closed callback captures the fixture, so it must not fire after the
    // test object is destroyed.
    template <class Presenter>
    std::shared_ptr<Presenter> Make()
    {
        auto presenter = Presenter::Create(m_session, m_arData, nullptr);
        presenter->SetClosedCallback([this] { ++m_closed; });
        return presenter;
    }

    // Returns null when no visible top-level window has the name, or when the one that has it is
    // not a QDialog. Hidden windows are passed over, so a dialog that was closed but not yet
    // deleted is not mistaken for the current one.
    static QDialog* ShownDialog(const char* objectName)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(objectName) && window->isVisible())
                return qobject_cast<QDialog*>(window);
        return nullptr;
    }

    // The assertion leaves only this helper, not the calling test, which is why callers check the
    // dialog themselves before using it further.
    static void Shoot(QDialog* dialog, const char* name)
    {
        ASSERT_NE(dialog, nullptr);
        // Takes the size hint but at least 560 by 200: a hint of 400 by 300 gives 560 by 300.
        dialog->resize(dialog->sizeHint().expandedTo(QSize(560, 200)));
        const QImage shot = dialog->grab().toImage();
        const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }

    // Declared first and therefore destroyed last, after the fixture has let go of the session and
    // temp folder that work inside this directory.
    QTemporaryDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<ARSessionData> m_arData = std::make_shared<ARSessionData>();
    int m_closed = 0;
};

TEST_F(StepViews, TheMainStepsButtonAndItsStepTwoIndicatorLeadToTheSameStep)
{
    auto presenter = Make<CreateHologramStep1MainPresenter>();
    int next = 0;
    presenter->SetNextCallback([&] { ++next; });
    presenter->Show();
    QDialog* dialog = ShownDialog("CreateHologramStep1MainView");
    ASSERT_NE(dialog, nullptr);
    Shoot(dialog, "step1_main");
    dialog->findChild<QPushButton*>(QStringLiteral("btnCreateHologram"))->click();
    EXPECT_EQ(next, 1);
    auto* header = dialog->findChild<HologramStepsWidget*>();
    ASSERT_NE(header, nullptr);
    ProcessStepWidget* stepTwo = header->GetSecondStep();
    // The point is relative to the step widget's own top left corner. This click raises the count
    // from 1 to 2, which shows that the indicator fires the same callback as the button.
    QTest::mouseClick(stepTwo, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(next, 2);
    // The indicator of the step already shown must not advance, so the count stays at 2.
    QTest::mouseClick(header->GetFirstStep(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(next, 2);
}

TEST_F(StepViews, ADisabledStepRefusesToCloseAnEnabledOneEndsTheFactoryOnce)
{
    auto presenter = Make<CreateHologramStep1ExportPresenter>();
    presenter->Show();
    QDialog* dialog = ShownDialog("CreateHologramStep1ExportView");
    ASSERT_NE(dialog, nullptr);
    Shoot(dialog, "step1_export");
    dialog->setEnabled(false);
    // QWidget::close returns false when the close event is refused. Escape is tried next because
    // QDialog handles that key by a separate route, through reject.
    EXPECT_FALSE(dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Gives any queued close notification several turns of the event loop to arrive; without them
    // the zero below could pass merely because it was checked too early.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 0);
    dialog->setEnabled(true);
    dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    // The notification need not have arrived when click returns, so the test waits for it. The
    // further event turns below then give a duplicate the chance to show up.
    ASSERT_TRUE(WaitUntil([&] { return m_closed == 1; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 1);
}

TEST_F(StepViews, AHeightTypedAsTextCountsAsZeroAndIsMarked)
{
    // Must be in place before the click, so that the message box raised by the failed check is
    // recorded.
    auto boxes = ScriptedBoxes::Install();
    auto presenter = Make<CreateHologramStep2Presenter>();
    presenter->Show();
    QDialog* dialog = ShownDialog("CreateHologramStep2View");
    ASSERT_NE(dialog, nullptr);
    // Called without a name, findChild returns a QLineEdit at any depth below the frame, so the
    // edit is identified by the frame that holds it.
    auto* height = dialog->findChild<QWidget*>(QStringLiteral("frHeight"))->findChild<QLineEdit*>();
    auto* width = dialog->findChild<QWidget*>(QStringLiteral("frWidth"))->findChild<QLineEdit*>();
    ASSERT_NE(height, nullptr);
    ASSERT_NE(width, nullptr);
    width->setText(QStringLiteral("20"));
    // Text that is no number is treated as a missing height, while the valid width of 20 keeps its
    // own mark empty. This tells the two checks apart.
    height->setText(QStringLiteral("tall"));
    dialog->findChild<QPushButton*>(QStringLiteral("btnCreateHologram"))->click();
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#CheckARData")));
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("lblHeightRequired"))->text().isEmpty());
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("lblWidthRequired"))->text().isEmpty());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblImportStatus"))->text(),
              TranslatorMessage::Tr(QStringLiteral("#NoFilesUploaded")));
    Shoot(dialog, "step2");
}

TEST_F(StepViews, EditStepScreenshot)
{
    ARSessionData data;
    data.dimensions = {0.3, 0.6};
    data.scaling = 1.0;
    // The stored data has to be in the session before the presenter is created and shown, since
    // the page fills its fields from it.
    m_session->SetARSessionData(data);
    auto presenter = Make<EditHologramPresenter>();
    presenter->Show();
    QDialog* dialog = ShownDialog("EditHologramView");
    ASSERT_NE(dialog, nullptr);
    // The second dimension is the height, and the field shows it multiplied by 100: 0.6 becomes
    // 60.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("frHeight"))->findChild<QLineEdit*>()->text().toDouble(),
              60.0);
    Shoot(dialog, "edit");
}

TEST_F(StepViews, ApplyingTheEditPageClosesItOnceOrMarksTheMissingWidth)
{
    ARSessionData data;
    data.dimensions = {0.3, 0.6};
    data.scaling = 1.0;
    m_session->SetARSessionData(data);
    auto boxes = ScriptedBoxes::Install();
    auto presenter = Make<EditHologramPresenter>();
    presenter->Show();
    QDialog* dialog = ShownDialog("EditHologramView");
    ASSERT_NE(dialog, nullptr);
    auto* width = dialog->findChild<QWidget*>(QStringLiteral("frWidth"))->findChild<QLineEdit*>();
    // Kept so that the second half of the test can restore exactly the text the page itself
    // produced.
    const QString stored = width->text();
    width->clear();
    dialog->findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#CheckARData")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("lblWidthRequired"))->text().isEmpty());
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("lblHeightRequired"))->text().isEmpty());
    // A refused apply must not close the page later either, so queued events are run before the
    // count is checked.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 0);

    width->setText(stored);
    dialog->findChild<QPushButton*>(QStringLiteral("btnApply"))->click();
    ASSERT_TRUE(WaitUntil([&] { return m_closed == 1; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 1);
    // Still the one box from the refused attempt: the successful apply raised no message.
    EXPECT_EQ(boxes->Texts().size(), 1u);
}

} // namespace
