/*
 * Drives a Validator over real Qt input widgets and checks which of them get an error border and
 * which message text is shown. The tests build named fields, register them with AddUnit or AddPair
 * under a rule mask and call Validate, with true for a quiet pass and false for one that may open
 * a message box. Borders are then read back from the style sheets, and message texts from what the
 * ScopedAnswerer has seen. The validator gets raw pointers, so the fields are declared before it
 * and outlive it.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "widgets/style/InvalidMark.h"
#include "widgets/validation/FieldRules.h"
#include "widgets/validation/ValidationUnit.h"
#include "widgets/validation/Validator.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fieldvalidation;
using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

// Looks for the error style built from this widget's own object name and accepts other style text
// around it. A widget must therefore keep the name it had when it was marked.
bool IsMarked(const QWidget& widget)
{
    return widget.styleSheet().contains(ErrorBorderStyleSheet(widget.objectName()));
}

// The edit has no parent, so the returned pointer is its only owner and must be kept while a
// validator refers to the edit.
std::unique_ptr<QLineEdit> NamedEdit(const char* name, const QString& text = QString())
{
    auto edit = std::make_unique<QLineEdit>(text);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A catalogue with the texts of two error keys.
class ErrorCatalogue : public QTranslator
{
public:
    // A QTranslator without a loaded file reports itself empty, and installTranslator then returns
    // false. The texts here live in code, so the answer has to be given by hand.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no entry, so the search goes on and ends
        // with the source text itself.
        if (qstrcmp(context, "TranslatorMessage") != 0)
            return QString();
        if (qstrcmp(source, "#FirstNameFormatError") == 0)
            return QStringLiteral("The first name takes %1 to %2 characters.");
        if (qstrcmp(source, "#AgeError") == 0)
            return QStringLiteral("You must be at least %1.");
        return QString();
    }
};

// Both fields are empty and share the FirstName rule. Only the required flag differs, so the
// border on one of them comes from that flag.
TEST(Validator, RequiredEmptyFirstNameIsMarkedAndReported)
{
    ErrorCatalogue catalogue;
    QCoreApplication::installTranslator(&catalogue);
    auto optional = NamedEdit("optionalName");
    auto required = NamedEdit("requiredName");
    Validator validator;
    validator.AddUnit(optional.get(), FirstName, false);
    validator.AddUnit(required.get(), FirstName, true);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_FALSE(validator.Validate(false));
    // Removed before the checks, because the ASSERT_EQ below can leave the test early.
    QCoreApplication::removeTranslator(&catalogue);
    EXPECT_FALSE(IsMarked(*optional));
    EXPECT_TRUE(IsMarked(*required));
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    // The catalogue text holds %1 and %2, and the message shows 1 and 50: the limits are filled in
    // after the translation.
    EXPECT_EQ(seen[0].text, QStringLiteral("The first name takes 1 to 50 characters."));
}

// "a@b": three characters and no dot fail both e-mail types; the later
// type in the order is the one reported.
TEST(Validator, LaterFailingTypeIsReported)
{
    auto email = NamedEdit("email", QStringLiteral("a@b"));
    Validator validator;
    validator.AddUnit(email.get(), EmailLength | EmailFormat, true);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_FALSE(validator.Validate(false));
    // Both bits of the mask fail, yet FailingType gives one single type and not the combined mask.
    EXPECT_EQ(validator.Units()[0]->FailingType(), FieldMask(EmailFormat));
    ASSERT_EQ(answerer->Seen().size(), 1u);
    // No translator is installed here, so the message is the bare key.
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#EmailFormatError"));
}

// "x" fails UserName, the empty title fails UploadTitle although it is not required, and "8080"
// passes ProxyPort. The second border shows that checking goes on after the first failure.
TEST(Validator, QuietMarksEveryInvalidFieldAndShowsNothing)
{
    auto user = NamedEdit("user", QStringLiteral("x"));
    auto title = NamedEdit("title");
    auto port = NamedEdit("port", QStringLiteral("8080"));
    Validator validator;
    validator.AddUnit(user.get(), UserName, true);
    validator.AddUnit(title.get(), UploadTitle, false);
    validator.AddUnit(port.get(), ProxyPort, true);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_FALSE(validator.Validate(true));
    EXPECT_TRUE(answerer->Seen().empty());
    EXPECT_TRUE(IsMarked(*user));
    EXPECT_TRUE(IsMarked(*title));
    EXPECT_FALSE(IsMarked(*port));
}

// The four borders show that a reporting pass also checks everything, while the single text
// belongs to the unit registered first. That unit is empty and not required, but the Url rule
// still refuses it.
TEST(Validator, OneMessageForTheFirstOfSeveralFailures)
{
    auto first = NamedEdit("first");
    auto second = NamedEdit("second", QStringLiteral("1"));
    auto third = NamedEdit("third", QStringLiteral("x"));
    auto repeat = NamedEdit("repeat", QStringLiteral("y"));
    Validator validator;
    validator.AddUnit(first.get(), Url, false);
    validator.AddUnit(second.get(), Phone, true);
    validator.AddUnit(third.get(), Country, true);
    // The third field is both a unit and the first half of this pair. Its own border comes from
    // the Country unit, as a failing pair marks its second field.
    validator.AddPair(third.get(), repeat.get(), RepeatEmail);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_FALSE(validator.Validate(false));
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#EmptyURL"));
    for (const QLineEdit* edit : {first.get(), second.get(), third.get(), repeat.get()})
        EXPECT_TRUE(IsMarked(*edit)) << edit->objectName().toStdString();
}

// The two texts differ in their last letter only. The Password unit passes, so both the message
// and the border on the second field come from the pair.
TEST(Validator, PairFailureIsReportedWhenUnitsPass)
{
    auto password = NamedEdit("password", QStringLiteral("secret-scan"));
    auto repeat = NamedEdit("repeat", QStringLiteral("secret-scam"));
    Validator validator;
    validator.AddUnit(password.get(), Password, true);
    validator.AddPair(password.get(), repeat.get(), RepeatPassword);
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_FALSE(validator.Validate(false));
    ASSERT_EQ(answerer->Seen().size(), 1u);
    EXPECT_EQ(answerer->Seen()[0].text, QStringLiteral("#RepeatPasswordIncorrect"));
    EXPECT_TRUE(IsMarked(*repeat));
    EXPECT_FALSE(IsMarked(*password));
}

TEST(Validator, PairNeedsTwoEqualNonEmptyTexts)
{
    auto first = NamedEdit("first", QStringLiteral("Scan1234"));
    auto second = NamedEdit("second", QStringLiteral("Scan1234"));
    Validator validator;
    validator.AddPair(first.get(), second.get(), RepeatPassword);
    EXPECT_TRUE(validator.Validate(true));
    // Only the case of the first letter changes, which is enough to make the texts unequal.
    second->setText(QStringLiteral("scan1234"));
    EXPECT_FALSE(validator.Validate(true));
    // Two empty texts are equal, so the failure below shows that equality alone does not satisfy a
    // pair.
    first->clear();
    second->clear();
    EXPECT_FALSE(validator.Validate(true));
    EXPECT_TRUE(IsMarked(*second));
    EXPECT_FALSE(IsMarked(*first));
}

// A unit re-checks on every change, the program's included; a pair only on
// the user's edits, so text the program sets leaves its border until the
// next edit or the next Validate.
TEST(Validator, UnitsFollowEveryChangePairsOnlyUserEdits)
{
    auto email = NamedEdit("email");
    auto repeat = NamedEdit("repeat");
    Validator validator;
    validator.AddUnit(email.get(), EmailFormat, false);
    validator.AddPair(email.get(), repeat.get(), RepeatEmail);
    email->setText(QStringLiteral("not an address"));
    EXPECT_TRUE(IsMarked(*email));
    email->setText(QStringLiteral("scan@lab.example"));
    EXPECT_FALSE(IsMarked(*email));
    // The address is valid by now, so this failure comes from the pair, whose second field is
    // still empty.
    EXPECT_FALSE(validator.Validate(true));
    EXPECT_TRUE(IsMarked(*repeat));
    repeat->setText(QStringLiteral("scan@lab.example"));
    EXPECT_TRUE(IsMarked(*repeat));
    // QLineEdit emits textEdited for typed keys but not for setText. The X makes the texts differ
    // and the border stays; the Backspace restores the equal text, this time as a user edit, and
    // the border goes.
    QTest::keyClick(repeat.get(), Qt::Key_X);
    EXPECT_TRUE(IsMarked(*repeat));
    QTest::keyClick(repeat.get(), Qt::Key_Backspace);
    EXPECT_FALSE(IsMarked(*repeat));
}

TEST(Validator, OtherInputKindsAndASeparateMarkWidget)
{
    QTextEdit rich;
    QPlainTextEdit plain;
    QComboBox combo;
    QWidget frame;
    frame.setObjectName(QStringLiteral("descriptionFrame"));
    plain.setObjectName(QStringLiteral("plain"));
    combo.setObjectName(QStringLiteral("gender"));
    combo.addItems({QString(), QStringLiteral("female"), QStringLiteral("male")});
    Validator validator;
    // The text is read from the first widget and the border goes to the second, so only the frame
    // needs an object name.
    validator.AddUnit(&rich, &frame, ShortDescription, true);
    validator.AddUnit(&plain, Json, false);
    // The first combo item is empty and is the current one, so the required unit fails until index
    // 1 is chosen.
    validator.AddUnit(&combo, Gender, true);
    EXPECT_FALSE(validator.Validate(true));
    EXPECT_TRUE(IsMarked(frame));
    EXPECT_TRUE(IsMarked(plain));
    EXPECT_TRUE(IsMarked(combo));
    // These changes are made by the program, and the borders go without another Validate.
    rich.setPlainText(QStringLiteral("A turntable scan of a teapot."));
    plain.setPlainText(QStringLiteral("{}"));
    combo.setCurrentIndex(1);
    EXPECT_FALSE(IsMarked(frame));
    EXPECT_FALSE(IsMarked(plain));
    EXPECT_FALSE(IsMarked(combo));
    EXPECT_EQ(FieldText(&combo), QStringLiteral("female"));
    // A widget that is no input field gives an empty text, and so does a null pointer.
    EXPECT_EQ(FieldText(&frame), QString());
    EXPECT_EQ(FieldText(nullptr), QString());
}

TEST(Validator, ResetAndClearTakeTheBordersAway)
{
    auto name = NamedEdit("name");
    auto first = NamedEdit("first");
    auto second = NamedEdit("second");
    Validator validator;
    validator.AddUnit(name.get(), FullName, true);
    validator.AddPair(first.get(), second.get(), RepeatEmail);
    EXPECT_FALSE(validator.Validate(true));
    // Takes the borders away but keeps the registrations, so the next Validate fails again.
    validator.ResetMarks();
    EXPECT_FALSE(IsMarked(*name));
    EXPECT_FALSE(IsMarked(*second));
    EXPECT_FALSE(validator.Validate(true));
    validator.Clear();
    EXPECT_FALSE(IsMarked(*name));
    EXPECT_TRUE(validator.Units().empty());
    EXPECT_TRUE(validator.Pairs().empty());
    // With nothing registered there is nothing to fail. The pass is not quiet and no answerer is
    // set up, so a failure here could open a message box.
    EXPECT_TRUE(validator.Validate(false));
    // The forgotten unit no longer follows its field.
    name->setText(QString(60, QLatin1Char('n')));
    EXPECT_FALSE(IsMarked(*name));
}

} // namespace
