#include "tests/GUI/ui/FormFixture.h"

#include <QAbstractButton>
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

} // namespace

TEST_F(FormTest, RetranslateSetsEveryTextFromTheCurrentTranslatorEachTime)
{
    const QStringList source = TextsOfTheLeftToolBar(form.leftToolBar);
    ASSERT_EQ(source.size(), 135); // every button, radio button and label of the column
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
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/Resources/translations/ru.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QStringList keys = TextsOfTheLeftToolBar(form.leftToolBar);
    keys << window->windowTitle();
    for (const QString& key : keys)
        EXPECT_TRUE(translated.contains(key)) << key.toStdString();
}
