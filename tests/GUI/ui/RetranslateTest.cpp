#include "tests/GUI/ui/FormFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using formtest::FormTest;

namespace {

// Answers every key of one context with a marked text, so a test can see
// which texts went through the translator and with which context.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(QString mark) : mark_(std::move(mark)) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override
    {
        if (qstrcmp(context, "RevidovuzClass") != 0 || disambiguation != nullptr)
            return QString();
        return mark_ + QString::fromUtf8(source);
    }

private:
    QString mark_;
};

QStringList TextsOfTheLeftToolBar(QWidget* leftToolBar)
{
    QStringList texts;
    for (QAbstractButton* button : leftToolBar->findChildren<QAbstractButton*>())
        texts << button->text();
    for (QLabel* label : leftToolBar->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The keys of the form's context that the shipped Russian catalogue
// translates; empty when it cannot be read.
QSet<QString> RussianFormTexts()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/ru.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QSet<QString> translated;
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && context == QLatin1String("RevidovuzClass")
                 && !xml.readElementText().isEmpty())
            translated.insert(source);
    }
    if (xml.hasError())
        return {};
    return translated;
}

// Every text of the pages, the camera strip, the log box and the right
// panels: button and label texts, group titles and combo items.
QStringList TextsOfTheMiddleAndRight(const RevidovuzClass& form)
{
    QStringList texts;
    for (QWidget* root : {static_cast<QWidget*>(form.stackedWidget), static_cast<QWidget*>(form.frame_SettingsDevice),
                          static_cast<QWidget*>(form.groupInfoBox), form.rightToolBar}) {
        if (auto* group = qobject_cast<QGroupBox*>(root))
            texts << group->title();
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
            texts << button->text();
        for (QLabel* label : root->findChildren<QLabel*>())
            texts << label->text();
        for (QGroupBox* group : root->findChildren<QGroupBox*>())
            texts << group->title();
        for (QComboBox* combo : root->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

TEST_F(FormTest, RetranslateSetsEveryTextFromTheCurrentTranslatorEachTime)
{
    const QStringList source = TextsOfTheLeftToolBar(form.leftToolBar);
    ASSERT_EQ(source.size(), 136); // every button, radio button and label of the column
    for (const QString& mark : {QStringLiteral("[1]"), QStringLiteral("[2]"), QStringLiteral("[1]")}) {
        MarkingTranslator translator(mark);
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        form.retranslateUi(window.get());
        QStringList expected;
        for (const QString& text : source)
            expected << mark + text;
        EXPECT_EQ(TextsOfTheLeftToolBar(form.leftToolBar), expected);
        EXPECT_EQ(window->windowTitle(), mark + QStringLiteral("Orbiquant Revidovuz Studio"));
        QCoreApplication::removeTranslator(&translator);
    }
    form.retranslateUi(window.get());
    EXPECT_EQ(TextsOfTheLeftToolBar(form.leftToolBar), source);
}

// The shipped Russian catalogue has a text for every key the form shows.
TEST_F(FormTest, RussianCatalogueCoversEveryText)
{
    const QSet<QString> translated = RussianFormTexts();
    ASSERT_FALSE(translated.isEmpty());
    QStringList keys = TextsOfTheLeftToolBar(form.leftToolBar);
    keys << window->windowTitle();
    for (const QString& key : keys)
        EXPECT_TRUE(translated.contains(key)) << key.toStdString();
}

// The texts of the pages, the strip, the log box and the right panels also
// come from the translator each time, and the catalogue covers them.
TEST_F(FormTest, RetranslateReachesThePagesTheStripAndTheRightPanels)
{
    const QStringList source = TextsOfTheMiddleAndRight(form);
    // 7 on the home page, 17 in the strip and 1 log title, 11 on the right panels.
    ASSERT_EQ(source.size(), 36);
    MarkingTranslator translator(QStringLiteral("[m]"));
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    form.retranslateUi(window.get());
    QStringList expected;
    for (const QString& text : source)
        expected << QStringLiteral("[m]") + text;
    EXPECT_EQ(TextsOfTheMiddleAndRight(form), expected);
    QCoreApplication::removeTranslator(&translator);
    form.retranslateUi(window.get());
    EXPECT_EQ(TextsOfTheMiddleAndRight(form), source);

    const QSet<QString> translated = RussianFormTexts();
    for (const QString& key : source)
        EXPECT_TRUE(translated.contains(key)) << key.toStdString();
}
