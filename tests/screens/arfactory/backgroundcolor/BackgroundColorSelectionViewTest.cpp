/*
 * Checks the colour dialog made by the factory: it starts hidden, without a parent and opaque
 * white, gives back the colour it was set to, and tells Continue from Cancel through the result of
 * exec.
 */
#include "screens/arfactory/backgroundcolor/BackgroundColorSelectionView.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

// Colours are four bytes red, green, blue, alpha, in memory order.
std::array<unsigned char, 4> Bytes(std::uint32_t colour)
{
    // Going through memory keeps the expected bytes the same on any byte order; shifting the
    // integer would not.
    std::array<unsigned char, 4> bytes{};
    std::memcpy(bytes.data(), &colour, bytes.size());
    return bytes;
}

std::uint32_t FromBytes(std::array<unsigned char, 4> bytes)
{
    std::uint32_t colour = 0;
    std::memcpy(&colour, bytes.data(), bytes.size());
    return colour;
}

TEST(BackgroundColorSelectionView, FactoryStartsOpaqueWhiteAndContinueAccepts)
{
    const auto view = CreateBackgroundColorSelectionView(nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(Bytes(view->GetColor()), (std::array<unsigned char, 4>{{255, 255, 255, 255}}));

    view->SetColor(FromBytes({{10, 20, 30, 40}}));
    EXPECT_EQ(Bytes(view->GetColor()), (std::array<unsigned char, 4>{{10, 20, 30, 40}}));

    // exec blocks, so the click is queued first and delivered by the dialog's own event loop. The
    // same dialog is then run a second time and cancelled.
    QTimer::singleShot(0, view.get(), [&] { view->ContinueButton()->click(); });
    EXPECT_NE(view->exec(), 0);
    QTimer::singleShot(0, view.get(), [&] { view->CancelButton()->click(); });
    EXPECT_EQ(view->exec(), 0);
}

} // namespace
