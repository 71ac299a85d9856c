/*
 * Checks how LogErrorWithArg and LogWithArg build a line from a message, an argument and a
 * translated "ERROR". Record listens on LogHub and stores the lines marked [arg]; the test makes
 * all its calls, then takes the stored lines with TakeLines and compares them in call order. The
 * order matters: the word for "ERROR" is fetched before the language changes.
 */
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex linesMutex;
std::vector<std::pair<QString, bool>> lines;

void Record(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(linesMutex);
    // Lines without the mark come from elsewhere and would shift the indexes checked below.
    if (text.contains(QStringLiteral("[arg]")))
        lines.emplace_back(text, error);
}

std::vector<std::pair<QString, bool>> TakeLines()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    std::vector<std::pair<QString, bool>> taken;
    // Hands over the stored lines and leaves the list empty in one step under the lock.
    taken.swap(lines);
    return taken;
}

// One test: the kept "ERROR" is process-wide, so its first call is seen once.
TEST(LogErrorWithArgTest, FillsThePlaceholderAndKeepsTheFirstTranslationOfError)
{
    int argc = 1;
    char name[] = "test_Utils_LogHub";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LogHub::AddLogListener(&Record);

    const QString firstWord = TranslatorError::Tr(QStringLiteral("ERROR"));
    LogErrorWithArg(QStringLiteral("[arg] Couldn't find device %s, please select another pair"), "1234");
    LogErrorWithArg(QStringLiteral("[arg] Couldn't open file %s"), nullptr);
    // The first %s is filled and the inserted text is not searched again, so the result is "a%sb
    // then %s".
    LogErrorWithArg(QStringLiteral("[arg] path %s then %s"), "a%sb");
    LogErrorWithArg(QStringLiteral("[arg] utf8 %s"), "\xc3\xa9t\xc3\xa9");
    LogWithArg(QStringLiteral("[arg] plain %1 line"), false, "x");
    LogWithArg(QStringLiteral("[arg] null %1."), true, nullptr);

    // A later language switch translates the message, never the kept word.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // The mark is in the argument here, because the message itself must equal its translation key.
    LogErrorWithArg(QStringLiteral("Couldn't open file %s"), "[arg]");

    const auto got = TakeLines();
    ASSERT_EQ(got.size(), 7u);
    const QString word = firstWord + QStringLiteral(": ");
    EXPECT_EQ(got[0].first, word + QStringLiteral("[arg] Couldn't find device 1234, please select another pair"));
    EXPECT_EQ(got[1].first, word + QStringLiteral("[arg] Couldn't open file "));
    EXPECT_EQ(got[2].first, word + QStringLiteral("[arg] path a%sb then %s"));
    EXPECT_EQ(got[3].first, word + QStringLiteral("[arg] utf8 ") + QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(got[4], std::make_pair(QStringLiteral("[arg] plain x line"), false));
    EXPECT_EQ(got[5], std::make_pair(QStringLiteral("[arg] null ."), true));
    EXPECT_EQ(got[6].first, word + QString::fromUtf8("Не удалось открыть файл [arg]"));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(got[i].second) << i;
}

} // namespace
