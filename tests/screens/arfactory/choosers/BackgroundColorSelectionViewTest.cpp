/*
 * Checks the background colour dialog in the Russian interface, from its factory defaults through
 * picking a colour to its texts and a screenshot. Dialogs block their caller, so each answer is
 * queued on a zero-delay timer before the call that opens the dialog and is delivered by that
 * dialog's event loop. Colours are compared byte by byte, which keeps the expectations independent
 * of byte order.
 */
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"

#include "Sources/Utils/Translator/Translator.h"
#include "widgets/choosers/ColorWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstring>

namespace {

using Bytes4 = std::array<unsigned char, 4>;

// Colours are four bytes red, green, blue, alpha, in memory order.
Bytes4 Bytes(std::uint32_t colour)
{
    Bytes4 bytes{};
    std::memcpy(bytes.data(), &colour, bytes.size());
    return bytes;
}

// The inverse of Bytes. On a little-endian machine {10, 20, 30, 40} becomes 0x281E140A, with red
// in the lowest byte.
std::uint32_t FromBytes(Bytes4 bytes)
{
    std::uint32_t colour = 0;
    std::memcpy(&colour, bytes.data(), bytes.size());
    return colour;
}

// Answers the system colour dialog the colour row opens: a colour, or a
// cancel (invalid colour).
void AnswerColorDialog(const QColor& choice)
{
    // Must be queued before the click that opens the colour dialog. The choice is captured by copy
    // because the lambda runs after this function has returned.
    QTimer::singleShot(0, [choice] {
        // The colour dialog is found as the active modal widget, so no other modal dialog may be
        // open on top of it.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

class BackgroundColorSelection : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so each dialog is created with the language
    // already loaded.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }
};

TEST_F(BackgroundColorSelection, FactoryStartsOpaqueWhiteAndContinueAccepts)
{
    const auto view = CreateBackgroundColorSelectionView(nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{255, 255, 255, 255}}));

    QTimer::singleShot(0, view.get(), [&] { view->ContinueButton()->click(); });
    EXPECT_NE(view->exec(), 0);
    // Accepting without picking anything leaves the initial white as it was.
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{255, 255, 255, 255}}));

    view->SetColor(FromBytes({{10, 20, 30, 40}}));
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{10, 20, 30, 40}}));
    QTimer::singleShot(0, view.get(), [&] { view->CancelButton()->click(); });
    EXPECT_EQ(view->exec(), 0);
}

TEST_F(BackgroundColorSelection, ThePickedColourComesBackAndACancelChangesNothing)
{
    const auto view = CreateBackgroundColorSelectionView(nullptr);
    // Shown without exec, so the test keeps control and can click the row's button itself.
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QPushButton* choose = view->ColorRow()->ChooseButton();

    AnswerColorDialog(QColor(0, 128, 255));
    choose->click();
    // The picked colour names no alpha, and QColor then takes 255, hence the fourth byte.
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{0, 128, 255, 255}}));

    // A default QColor is invalid, which makes the helper reject the dialog; the colour picked
    // before must survive.
    AnswerColorDialog(QColor());
    choose->click();
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{0, 128, 255, 255}}));

    AnswerColorDialog(QColor(200, 30, 40));
    choose->click();
    // Queued only after the colour dialog has closed, so the click on Continue is delivered by
    // this view's own event loop.
    QTimer::singleShot(0, view.get(), [&] { view->ContinueButton()->click(); });
    EXPECT_NE(view->exec(), 0);
    EXPECT_EQ(Bytes(view->GetColor()), (Bytes4{{200, 30, 40, 255}}));
}

TEST_F(BackgroundColorSelection, FormTextsAndScreenshot)
{
    const auto view = CreateBackgroundColorSelectionView(nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("BackgroundColorSelection"));
    EXPECT_EQ(view->windowTitle(),
              QCoreApplication::translate("BackgroundColorSelection", "#BackgroundColorWindowTitle"));
    // Text keys begin with #, so a title still starting with one would mean that no translation
    // was found.
    EXPECT_FALSE(view->TitleLabel()->text().startsWith(QLatin1Char('#')));
    ASSERT_NE(view->findChild<QWidget*>(QStringLiteral("frMaskedBackground")), nullptr);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(view->ColorRow()->isVisible());
    EXPECT_GE(view->width(), 720);
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR) + "/screenshots";
    // The folder must exist before saving, since QPixmap::save does not create it.
    QDir().mkpath(folder);
    EXPECT_TRUE(view->grab().save(folder + "/background_color_selection.png"));
    view->hide();
}

} // namespace
