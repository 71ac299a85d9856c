// The step-one pages with a recording delegate: which trigger reaches
// which operation, the close rules, an expired delegate, the header, the
// title and the order note's mail link.
#include "screens/arfactory/views/CreateHologramStep1Views.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/Translator.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the presenter of either page and logs each call by name in order. An operation
// both pages know, such as Closed, has a single override and leaves the same entry whichever page
// sent it.
struct Record : ICreateHologramStep1MainViewDelegate, ICreateHologramStep1ExportViewDelegate
{
    std::vector<std::string> calls;
    void OnExportPNGClicked() override { calls.push_back("ExportPNG"); }
    void OnUseRemoveBGClicked() override { calls.push_back("UseRemoveBG"); }
    void OnCreateHologramClicked() override { calls.push_back("CreateHologram"); }
    void OnHowToEditPNGClicked() override { calls.push_back("HowToEditPNG"); }
    void OnWindowClosed() override { calls.push_back("Closed"); }
    void OnExportClicked() override { calls.push_back("Export"); }
    void OnBackClicked() override { calls.push_back("Back"); }
};

// Catches mailto links in place of the desktop's mail program. The handler is registered for the
// whole process, so the destructor must take it away again; otherwise later links would be sent to
// a dead object.
class MailCatcher : public QObject
{
    Q_OBJECT
public:
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> urls;
public slots:
    // Qt finds this method by the name given at registration, so it has to stay a slot and keep
    // the spelling "Open".
    void Open(const QUrl& url) { urls << url; }
};

// Works through click(), which does nothing on a disabled button, so a button that is wrongly
// disabled shows up as a missing entry in the record.
void Click(QWidget* page, const char* name)
{
    auto* button = page->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    button->click();
}

void HeaderClick(ProcessStepWidget* step)
{
    QTest::mouseClick(step, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void Shoot(QWidget* page, const char* name)
{
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(page->grab().toImage().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

// Checks the closing behaviour both pages share. It needs a page that is already shown and whose
// delegate is the given record, and it leaves the page closed, so it must come last in a test.
template <class View>
void ExpectCloseRules(View& view, const std::shared_ptr<Record>& record)
{
    record->calls.clear();
    // A disabled page stands for a busy one: both ways of closing it must be ignored and must
    // leave no entry behind.
    view.setEnabled(false);
    EXPECT_FALSE(view.close());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(record->calls.empty()) << "a busy page neither closes nor reports";
    EXPECT_TRUE(view.isVisible());
    view.setEnabled(true);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible()) << "Escape leaves hiding to the presenter";
    EXPECT_TRUE(view.close());
    // One entry comes from Escape, which reports but leaves the page visible, and one from
    // close(), which reports and also hides it.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"Closed", "Closed"}));
}

TEST(StepOneViews, TheMainPagesTriggersHeaderAndClosing)
{
    auto record = std::make_shared<Record>();
    arfactory::CreateHologramStep1MainView view(nullptr);
    view.SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate>(record));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Shoot(&view, "step1_main_view");
    EXPECT_EQ(view.windowTitle(), GetApplicationName());
    EXPECT_EQ(view.Steps()->GetProgressLine()->value(), 17);
    for (const char* name : {"btnExportPNG", "btnUseRemoveBG", "btnCreateHologram", "btnHowToEditPNG", "btnCancel"})
        Click(&view, name);
    HeaderClick(view.Steps()->GetSecondStep());
    // The header of the page's own step must do nothing. The five buttons and the second step's
    // header therefore leave six entries, and this click adds none.
    HeaderClick(view.Steps()->GetFirstStep());
    EXPECT_EQ(record->calls, (std::vector<std::string>{"ExportPNG", "UseRemoveBG", "CreateHologram", "HowToEditPNG",
                                                       "Closed", "CreateHologram"}));
    // The cancel button has been pressed by now, yet the page is still there: it only reports and
    // leaves the hiding to its delegate.
    EXPECT_TRUE(view.isVisible());
    ExpectCloseRules(view, record);
}

TEST(StepOneViews, TheExportPagesTriggersHeaderAndClosing)
{
    auto record = std::make_shared<Record>();
    arfactory::CreateHologramStep1ExportView view(nullptr);
    view.SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate>(record));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Shoot(&view, "step1_export_view");
    EXPECT_EQ(view.windowTitle(), GetApplicationName());
    EXPECT_EQ(view.Steps()->GetProgressLine()->value(), 33);
    for (const char* name : {"btnExportZIP", "btnCreateHologram", "btnBack", "btnClose"})
        Click(&view, name);
    // The second step's header acts like the create button, which is why CreateHologram appears
    // twice in the list below, and the page's own header again adds nothing.
    HeaderClick(view.Steps()->GetSecondStep());
    HeaderClick(view.Steps()->GetFirstStep());
    EXPECT_EQ(record->calls,
              (std::vector<std::string>{"Export", "CreateHologram", "Back", "Closed", "CreateHologram"}));
    auto* exportZip = view.findChild<QPushButton*>(QStringLiteral("btnExportZIP"));
    EXPECT_EQ(exportZip->cursor().shape(), Qt::PointingHandCursor);
    ExpectCloseRules(view, record);
}

TEST(StepOneViews, WithTheDelegateGoneEveryButtonIsInert)
{
    arfactory::CreateHologramStep1MainView main(nullptr);
    arfactory::CreateHologramStep1ExportView exportPage(nullptr);
    {
        // The views keep only weak pointers, so this is the record's sole owner and both delegates
        // expire at the closing brace.
        auto record = std::make_shared<Record>();
        main.SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate>(record));
        exportPage.SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate>(record));
    }
    main.show();
    exportPage.show();
    for (QWidget* page : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&exportPage)})
        for (QPushButton* button : page->findChildren<QPushButton*>())
            button->click();
    QTest::keyClick(&main, Qt::Key_Escape);
    // With no delegate to tell, the page must still close by itself and not refuse.
    EXPECT_TRUE(main.close());
}

TEST(StepOneViews, TheOrderNoteMailsTheSupportAddress)
{
    // The language is process-wide and is chosen before the view is built, so the note is created
    // with it already in force.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    arfactory::CreateHologramStep1MainView view(nullptr);
    const QString text = view.OrderNote()->text();
    const QString support = LinksTable::Instance()->EmailByKey(QStringLiteral("support"));
    ASSERT_FALSE(support.isEmpty());
    // A position above 0 means there is text in front of the break, so the note has at least two
    // lines.
    const int br = text.indexOf(QStringLiteral("<br>"));
    ASSERT_GT(br, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"mailto:") + support + QStringLiteral("?subject=")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("style=\"color: #191919;\""))) << text.toStdString();
    EXPECT_TRUE(view.OrderNote()->openExternalLinks());

    // A click on the address reaches the desktop's mail handler.
    MailCatcher mail;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLabel* note = view.OrderNote();
    const QFontMetrics metrics(note->font());
    // The exact place of the link depends on font and wrapping, so the lower half is scanned from
    // the bottom in steps of 3 by 6 pixels. Both loops stop as soon as a link has been caught,
    // which keeps the count at one.
    for (int y = note->height() - 2; y > note->height() / 2 && mail.urls.isEmpty(); y -= 3)
        for (int x = 2; x < note->width() && mail.urls.isEmpty(); x += 6) {
            QTest::mouseClick(note, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            QApplication::processEvents();
        }
    ASSERT_EQ(mail.urls.size(), 1);
    EXPECT_EQ(mail.urls[0].scheme(), QStringLiteral("mailto"));
    // For a mailto link the path is the bare address; the subject belongs to the query and is not
    // part of it.
    EXPECT_EQ(mail.urls[0].path(), support);
}

} // namespace

#include "StepOneViewsTest.moc"
