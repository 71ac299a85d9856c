/*
 * Pins the application's version and build strings and checks that the version parses as a number.
 */
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "tests/support/QtPrinters.h"

#include <QVersionNumber>

#include <gtest/gtest.h>

namespace {

TEST(AppVersion, IsReleaseOneTwoZeroBuildSixteen)
{
    EXPECT_EQ(AppVersion::String(), QStringLiteral("1.2.0"));
    EXPECT_EQ(AppVersion::Build(), QStringLiteral("16"));
}

TEST(AppVersion, ParsesWholeAsAVersionNumber)
{
    // The update check compares published versions with this one.
    int suffix = -1;
    // suffix receives the index of the first unparsed character, so the full length means nothing
    // is left over.
    const QVersionNumber version = QVersionNumber::fromString(AppVersion::String(), &suffix);
    EXPECT_EQ(version, QVersionNumber(1, 2, 0));
    EXPECT_EQ(suffix, AppVersion::String().size());
}

} // namespace
