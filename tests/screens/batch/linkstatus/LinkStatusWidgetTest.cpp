#include "screens/batch/linkstatus/LinkStatusWidget.h"
#include "Sources/Utils/Translator/Translator.h"
#include "widgets/inputs/ClickedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Receives the links the widget asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

class LinkStatusWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "Open");
    }
    void TearDown() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // A press and release at the start of the link label's text.
    void ClickLinkText(LinkStatusWidget& widget)
    {
        QLabel* label = widget.LinkLabel();
        const QPoint at(4, label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    UrlRecorder recorder;
};

TEST_F(LinkStatusWidgetTest, ACopyBeforeAnyLinkCopiesNothingButStillShowsTheNotice)
{
    LinkStatusWidget widget;
    widget.show();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QSignalSpy clicked(&widget, &LinkStatusWidget::CopyLinkClicked);
    QTest::mouseClick(widget.CopyIcon(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    EXPECT_EQ(widget.StatusLabel()->text(), QStringLiteral("Ссылка скопирована"));
    EXPECT_TRUE(widget.StatusLabel()->isVisible());
    EXPECT_EQ(widget.StatusLabel()->palette().color(QPalette::WindowText), QColor(0xa0, 0xa0, 0xa4));
}

// The notice stays two seconds after the last click, then goes.
TEST_F(LinkStatusWidgetTest, ASecondClickRestartsTheNoticeTime)
{
    LinkStatusWidget widget;
    const QString link = QStringLiteral("https://models.example.com/m/boot-0001");
    widget.SetLink(link);
    widget.show();
    QTest::mouseClick(widget.CopyIcon(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), link);
    ASSERT_TRUE(widget.NoticeTimer().isActive());
    EXPECT_EQ(widget.NoticeTimer().interval(), LinkStatusWidget::kNoticeMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.NoticeTimer().remainingTime() < 1500; }, 10000));
    EXPECT_TRUE(widget.StatusLabel()->isVisible());
    QTest::mouseClick(widget.CopyIcon(), Qt::LeftButton);
    EXPECT_GT(widget.NoticeTimer().remainingTime(), 1500);
    EXPECT_TRUE(widget.StatusLabel()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget.StatusLabel()->isVisible(); }, 20000));
    EXPECT_FALSE(widget.NoticeTimer().isActive());
}

TEST_F(LinkStatusWidgetTest, TheAnchorOpensTheLinkAndItsTextIsSelectable)
{
    LinkStatusWidget widget;
    const QString link = QStringLiteral("https://models.example.com/m/boot-0001?a=1&b=2");
    widget.SetLink(link);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QLabel* label = widget.LinkLabel();
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(label->openExternalLinks());
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("<a href=\"")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("\"style=\"color:#333333;\">")));
    QTextDocument shown;
    shown.setHtml(label->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Ваша модель: %1").arg(link));

    ClickLinkText(widget);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(link));
}

// The link comes from the cloud: a crafted one shows as it is and makes no
// anchor of its own.
TEST_F(LinkStatusWidgetTest, ACraftedLinkShowsLiterallyAndOpensNothing)
{
    const QString crafted = QStringLiteral("x\"><a href=\"file:a\">y");
    LinkStatusWidget widget;
    widget.SetLink(crafted);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTextDocument shown;
    shown.setHtml(widget.LinkLabel()->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Ваша модель: %1").arg(crafted));
    EXPECT_FALSE(widget.LinkLabel()->text().contains(QStringLiteral("<a")));
    ClickLinkText(widget);
    EXPECT_TRUE(recorder.opened.isEmpty());
    // Copying still hands over the link as it came.
    widget.CopyLink();
    EXPECT_EQ(QApplication::clipboard()->text(), crafted);

    // A web link with the same tail keeps one anchor, to the web link.
    const QString webCrafted = QStringLiteral("https://models.example.com/m/\"><a href=\"file:a\">y");
    widget.SetLink(webCrafted);
    // Room for the longer text: a narrower widget would end it in an ellipsis.
    widget.resize(widget.width() + widget.LinkLabel()->fontMetrics().horizontalAdvance(webCrafted), widget.height());
    QApplication::processEvents();
    EXPECT_EQ(widget.LinkLabel()->text().count(QStringLiteral("<a ")), 1);
    shown.setHtml(widget.LinkLabel()->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Ваша модель: %1").arg(webCrafted));
    ClickLinkText(widget);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front().scheme(), QStringLiteral("https"));
}

} // namespace

#include "LinkStatusWidgetTest.moc"
