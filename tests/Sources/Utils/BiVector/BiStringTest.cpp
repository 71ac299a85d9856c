/*
 * Pins the storage rules of a string whose length counts its terminator, so "ab" has length 3,
 * while an empty one may have length 0 and no block at all. The growth tests run as sequences,
 * since each append depends on the capacity and step left by the one before. Others cover sources
 * that lie in the string's own bytes, and formatting that has a length limit and ignores the
 * decimal mark of the locale.
 */
#include "Sources/Utils/BiVector/BiString.h"
#include "tests/support/AddressSanitizerBuild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <locale.h>

#if defined(VELMORA_TEST_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void ExpectShape(const BiString& s, int32_t length, int32_t capacity, int32_t growStep)
{
    EXPECT_EQ(s.Length(), length);
    EXPECT_EQ(s.Capacity(), capacity);
    EXPECT_EQ(s.GrowStep(), growStep);
}

TEST(BiString, EmptySourcesLeaveTheEmptyState)
{
    const BiString fromEmpty("");
    const BiString fromNull(static_cast<const char*>(nullptr));
    for (const BiString* s : {&fromEmpty, &fromNull}) {
        // An empty source allocates nothing, so Data() is null, yet CStr() still gives a readable
        // empty string.
        EXPECT_EQ(s->Data(), nullptr);
        ExpectShape(*s, 0, 0, 0);
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_STREQ(s->CStr(), "");
    }

    BiString onlyTerminator;
    // A lone terminator has length 1 but no characters, and equality must treat it like the state
    // without a block.
    onlyTerminator.AppendTerminator();
    EXPECT_EQ(onlyTerminator.Length(), 1);
    EXPECT_TRUE(onlyTerminator.Equals(fromEmpty));
    EXPECT_TRUE(fromNull.Equals(onlyTerminator));
    EXPECT_FALSE(BiString("a").Equals(onlyTerminator));
}

TEST(BiString, GrowsByTheMissingAmountPlusAQuarter)
{
    BiString s("ab");
    // Two characters and the terminator make 3, and the step is 3 / 4 + 1 = 1.
    ExpectShape(s, 3, 3, 1);

    s += 'c'; // needs 4 = 3 + step 1
    ExpectShape(s, 4, 4, 1);
    EXPECT_STREQ(s.CStr(), "abc");

    s += "de"; // needs 6 > 4 + 1: exactly 6, step 6 / 4 + 1
    ExpectShape(s, 6, 6, 2);
    EXPECT_STREQ(s.CStr(), "abcde");

    s += "f"; // needs 7, fits into 6 + 2 = 8
    // Growth by the step leaves the step as it was: 8 / 4 + 1 would be 3, but it is still 2.
    // Growth to an exact need, as one append earlier, derives a new one.
    ExpectShape(s, 7, 8, 2);
    s += "g"; // reuses the slack
    ExpectShape(s, 8, 8, 2);
    EXPECT_STREQ(s.CStr(), "abcdefg");
}

TEST(BiString, CapacityConstructorReservesRoomForTheTerminator)
{
    const BiString s(10);
    // Ten characters and a terminator need 11 bytes, with a step of 11 / 4 + 1 = 3. The length is
    // 0 because not even a terminator counts yet.
    ExpectShape(s, 0, 11, 3);
    EXPECT_TRUE(s.IsEmpty());

    const BiString none(-1);
    ExpectShape(none, 0, 0, 0);
    EXPECT_EQ(none.Data(), nullptr);
}

TEST(BiString, JoinsWithPlus)
{
    const BiString left("ab");
    const BiString joined = left + BiString("cd");
    EXPECT_STREQ(joined.CStr(), "abcd");
    EXPECT_EQ(joined.Length(), 5);

    const BiString same = left + BiString();
    EXPECT_TRUE(same.Equals(left));
    EXPECT_EQ(same.Length(), 3);
    EXPECT_STREQ((left + '\0').CStr(), "ab");
    EXPECT_STREQ((left + 'x').CStr(), "abx");
    EXPECT_STREQ((BiString() + "xy").CStr(), "xy");
    EXPECT_STREQ(left.CStr(), "ab") << "operator+ leaves its left side alone";
}

TEST(BiString, AppendsItselfAndAssignsFromItsOwnBytes)
{
    BiString s("abc");
    // The source is the very block that the append may have to replace, so its bytes must outlive
    // the growth. Six characters and one terminator give length 7.
    s += s;
    EXPECT_STREQ(s.CStr(), "abcabc");
    EXPECT_EQ(s.Length(), 7);

    // Source bytes 3 to 6 and target bytes 0 to 3 share byte 3, so the copy has to cope with
    // overlap.
    s.Assign(s.CStr() + 3);
    EXPECT_STREQ(s.CStr(), "abc");
    s.Assign(s);
    EXPECT_STREQ(s.CStr(), "abc");

    // The output is also the source, so the range must be taken before the old text is lost.
    s.Mid(s, 1, 1);
    EXPECT_STREQ(s.CStr(), "b");
}

TEST(BiString, CopiesAreIndependent)
{
    BiString a("one");
    BiString b(a);
    b += "two";
    a = "x";
    EXPECT_STREQ(a.CStr(), "x");
    EXPECT_STREQ(b.CStr(), "onetwo");
    EXPECT_NE(a.Data(), b.Data());

    BiString moved(std::move(b));
    EXPECT_STREQ(moved.CStr(), "onetwo");
}

// A range with both ends inclusive, and the text it yields from "abcdef".
struct MidCase
{
    int32_t first;
    int32_t last;
    const char* expected;
};

TEST(BiString, MidClampsTheEndAndEmptiesOnAnEmptyRange)
{
    const BiString text("abcdef");
    // A negative start counts as 0, so -3 to 1 gives "ab", and an end past the text is clamped, so
    // 2 to 99 gives "cdef". A start past the last character or after the end of the range gives
    // nothing.
    const MidCase cases[] = {
        {2, 99, "cdef"}, {0, 5, "abcdef"}, {0, 0, "a"}, {5, 5, "f"},
        {3, 1, ""},      {6, 9, ""},       {-3, 1, "ab"},
    };
    for (const MidCase& c : cases) {
        // The old text shows that an empty range really empties the output instead of leaving it
        // alone.
        BiString out("previous");
        text.Mid(out, c.first, c.last);
        EXPECT_STREQ(out.CStr(), c.expected) << c.first << ".." << c.last;
        const int32_t chars = static_cast<int32_t>(std::string(c.expected).size());
        EXPECT_EQ(out.Length(), chars == 0 ? 0 : chars + 1);
    }

    BiString out;
    BiString().Mid(out, 0, 3);
    EXPECT_EQ(out.Length(), 0);
}

TEST(BiString, FormatTruncatesAt4091Characters)
{
    const std::string longText(5000, 'q');
    BiString s;
    s.Format("%s", longText.c_str());
    // Longer output is cut, not refused.
    EXPECT_EQ(s.CharCount(), 4091);
    EXPECT_EQ(std::string(s.CStr()), longText.substr(0, 4091));

    s.Format("%d-%s", 42, "x");
    EXPECT_STREQ(s.CStr(), "42-x");
    EXPECT_EQ(s.Length(), 5);

    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Length(), 0);
}

// A locale whose decimal point is a comma: an installed one, or one built
// for the test from a few lines (needs localedef and its UTF-8 charmap).
locale_t MakeCommaLocale(const velmoratest::TempDir& dir)
{
    // An installed locale is tried first because building one depends on an outside tool. The
    // caller owns the result and must free it.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
        if (locale_t installed = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr)))
            return installed;
    }
    const std::string source = dir.File("comma.src");
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" + dir.File("xx_COMMA.UTF-8")
                                + "' >/dev/null 2>&1";
    // This catches only a failure to launch the command. If localedef itself fails, newlocale
    // finds no such locale and returns null, which makes the test skip.
    if (std::system(command.c_str()) == -1)
        return static_cast<locale_t>(nullptr);
    const char* oldPath = std::getenv("LOCPATH");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string kept = oldPath ? oldPath : "";
    setenv("LOCPATH", dir.Path().c_str(), 1);
#if defined(VELMORA_TEST_ADDRESS_SANITIZER)
    __lsan_disable(); // glibc keeps the LOCPATH list it builds here
#endif
    locale_t built = newlocale(LC_NUMERIC_MASK, "xx_COMMA.UTF-8", static_cast<locale_t>(nullptr));
#if defined(VELMORA_TEST_ADDRESS_SANITIZER)
    __lsan_enable();
#endif
    if (oldPath)
        setenv("LOCPATH", kept.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return built;
}

TEST(BiString, FormatWritesNumbersInTheCForm)
{
    const velmoratest::TempDir dir;
    const locale_t comma = MakeCommaLocale(dir);
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma could be had";
    // This switches the calling thread only. The old locale is put back before the comma locale is
    // freed and before any assertion can leave the test.
    const locale_t previous = uselocale(comma);
    char probe[16];
    // The probe shows that plain snprintf does write a comma here, so the test cannot pass merely
    // because the switch had no effect.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    BiString s;
    s.Format("%.1f", 1.5);
    uselocale(previous);
    freelocale(comma);
    ASSERT_STREQ(probe, "1,5") << "the locale in effect writes a comma";
    EXPECT_STREQ(s.CStr(), "1.5");
}

TEST(BiString, KeepsItsBlockAcrossAssignAndFormat)
{
    BiString s(64);
    const char* block = s.Data();
    for (int i = 0; i < 100; ++i) {
        s.Format("frame %d", i);
        s.Assign("short");
        // Assigning an empty text to a string that has a block keeps the block and leaves a
        // terminator in its first byte.
        s.Assign("");
    }
    EXPECT_EQ(s.Data(), block);
    EXPECT_EQ(s.Capacity(), 65);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Data()[0], 0);
}

TEST(BiString, TrimRightAndAdjustLength)
{
    BiString s("path\\\\\\");
    s.TrimRight('\\');
    EXPECT_STREQ(s.CStr(), "path");
    EXPECT_EQ(s.Length(), 5);

    BiString only("\\\\");
    only.TrimRight('\\');
    // All characters are trimmed but the terminator still counts, so the length is 1 and not 0.
    EXPECT_EQ(only.Length(), 1);
    EXPECT_TRUE(only.IsEmpty());

    // The argument is a change, not a new length: 5 - 2 = 3, and then 3 - 10 stops at 0.
    EXPECT_EQ(s.AdjustLength(-2), 3);
    EXPECT_EQ(s.AdjustLength(-10), 0);
    EXPECT_EQ(s.AdjustLength(1000), s.Capacity()) << "the length never passes the block";
}

TEST(BiString, EqualsComparesUpToTheTerminator)
{
    EXPECT_TRUE(BiString("abc") == BiString("abc"));
    EXPECT_FALSE(BiString("abc") == BiString("abd"));
    EXPECT_FALSE(BiString("abc") == BiString("ab"));
    EXPECT_FALSE(BiString("abc") == BiString());

    BiString raw;
    raw.Append("abc\0zz", 6); // bytes after the terminator do not count
    EXPECT_TRUE(raw == BiString("abc"));
}

} // namespace
