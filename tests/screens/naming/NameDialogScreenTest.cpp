#include "screens/naming/NameVXMView.h"
#include "screens/naming/PresetNameView.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/support/SettledShow.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// The name dialogs drawn on the X server of the test command (offscreen
// when there is none), saved under the build folder and checked at a few
// pixels; a reader's keys typed into the name line by xdotool.
namespace {

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

using velmoratest::WaitUntil;

// The dialogs as an English edition shows them.
class EnglishTexts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_english.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/en.qm")));
        QCoreApplication::installTranslator(&m_english);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_english); }

private:
    QTranslator m_english;
};
const ::testing::Environment* const g_english = ::testing::AddGlobalTestEnvironment(new EnglishTexts);

TEST(NameDialogTexts, EveryShownTextHasBothLanguages)
{
    const struct
    {
        const char* context;
        const char* source;
    } shown[] = {{"TranslatorMessage", "#EnterProfileName"}, {"TranslatorButton", "ok"},
                 {"TranslatorButton", "cancel"},          {"NameVXM", "Filename"},
                 {"NameVXM", "Rename"},                   {"NameVXM", "Save"},
                 {"NameVXM", "Cancel"},                   {"NameVXMView", "Rename 3D View"},
                 {"NameVXMView", "Save as"},              {"NameVXMView", "Rename"},
                 {"NameVXMView", "Save"},                 {"NameVXMView", "Cancel"}};
    for (const char* language : {"en", "ru"}) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/%1.qm").arg(QLatin1String(language))));
        for (const auto& text : shown)
            EXPECT_FALSE(catalogue.translate(text.context, text.source).isEmpty())
                << language << " " << text.context << " " << text.source;
    }
}

QImage Shoot(QWidget& dialog, const QString& name)
{
    QApplication::processEvents();
    EXPECT_TRUE(screenstest::WaitForSettledSize(dialog));
    const QImage image = dialog.grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

QColor At(QWidget* child, QWidget& dialog, const QImage& image, QPoint offset = QPoint())
{
    const QPoint point = child->mapTo(&dialog, offset.isNull() ? child->rect().center() : offset);
    const qreal ratio = image.devicePixelRatio();
    return QColor(image.pixel(QPoint(int(point.x() * ratio), int(point.y() * ratio))));
}

// A point of a wide button's face left of its centred caption, whatever
// letters the caption's language gives it.
QPoint BesideText(QWidget* button)
{
    return QPoint(4, button->height() / 2);
}

// White name panel, light grey button panel, black default button.
void ExpectNameLooks(NameVXMView& view, const QImage& image)
{
    EXPECT_GE(image.width(), 582);
    auto* frMain = view.findChild<QWidget*>(QStringLiteral("frMain"));
    auto* frButtons = view.findChild<QWidget*>(QStringLiteral("frButtons"));
    ASSERT_TRUE(frMain && frButtons);
    EXPECT_EQ(At(frMain, view, image, QPoint(3, 3)), QColor(Qt::white));
    EXPECT_EQ(At(frButtons, view, image, QPoint(3, 3)), QColor(241, 242, 242));
    EXPECT_LT(At(view.SaveButton(), view, image).lightness(), 60);
}

TEST(NameDialogScreens, BothModesAndThePresetName)
{
    ASSERT_TRUE(kOnXServer);
    for (bool rename : {true, false}) {
        NameVXMView view{std::weak_ptr<INameVXMViewDelegate>()};
        view.SetMode(rename);
        view.SetName(QStringLiteral("chair-01"));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage image = Shoot(view, rename ? QStringLiteral("name-rename") : QStringLiteral("name-save-as"));
        ExpectNameLooks(view, image);
    }

    PresetNameView preset;
    preset.SetName(QStringLiteral("Turntable white"));
    preset.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preset));
    const QImage image = Shoot(preset, QStringLiteral("preset-name"));
    EXPECT_GE(image.width(), 582);
    EXPECT_NE(preset.findChild<QLabel*>(QStringLiteral("lblPresetName"))->text(),
              QStringLiteral("#EnterProfileName"));
    auto* frControls = preset.findChild<QWidget*>(QStringLiteral("frControls"));
    auto* frButtons = preset.findChild<QWidget*>(QStringLiteral("frButtons"));
    ASSERT_TRUE(frControls && frButtons);
    EXPECT_EQ(At(frControls, preset, image, QPoint(3, 3)), QColor(Qt::white));
    EXPECT_EQ(At(frButtons, preset, image, QPoint(3, 3)), QColor(241, 242, 242));
    EXPECT_LT(At(preset.OkButton(), preset, image, BesideText(preset.OkButton())).lightness(), 60);
}

bool CanDrive()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

class ReaderKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CanDrive())
            GTEST_SKIP() << "needs the X server and xdotool";
        // One keyboard per X server: tests that drive it take turns, also
        // across the test programs ctest runs at once.
        m_inputTurn = std::make_unique<QLockFile>(
            QDir(QStringLiteral("/tmp"))
                .filePath(QStringLiteral("velmora-xdotool-%1.lock")
                              .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")).remove(QLatin1Char(':')))));
        m_inputTurn->setStaleLockTime(0);
        ASSERT_TRUE(m_inputTurn->lock());
        QObject::connect(m_view.NameLine(), &QLineEdit::returnPressed, [this] { ++m_returns; });
        m_view.SetMode(false);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    bool Focused()
    {
        m_view.raise();
        m_view.activateWindow();
        m_view.NameLine()->setFocus();
        return WaitUntil([&] { return QApplication::focusWidget() == m_view.NameLine(); });
    }

    // Types the text and Return as the operator's reader would; a loaded
    // machine can stretch or squeeze the gaps between keys, so the operator
    // scans again, at most a few times, until the line reads what is
    // expected.
    QString TypeUntil(const QString& text, int delayMs, const QString& expected)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_view.NameLine()->clear();
            if (!Focused()) {
                m_trace += "no focus; ";
                continue;
            }
            const int returnsBefore = m_returns;
            // "type" takes every word after it as text: Return is its own run.
            if (!Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text}) ||
                !Xdo({QStringLiteral("key"), QStringLiteral("Return")})) {
                m_trace += "xdotool failed; ";
                continue;
            }
            // Return comes last, after the code or the typed keys.
            if (!WaitUntil([&] { return m_returns > returnsBefore; })) {
                m_trace += "Return never reached the line; ";
                continue;
            }
            if (m_view.NameLine()->text() == expected)
                break;
            m_trace += "read " + m_view.NameLine()->text().toStdString() + "; ";
        }
        return m_view.NameLine()->text();
    }

    // Runs one xdotool command while the event loop turns.
    static bool Xdo(const QStringList& words)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), words);
        return WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }) &&
               xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }

    std::unique_ptr<QLockFile> m_inputTurn;
    NameVXMView m_view{std::weak_ptr<INameVXMViewDelegate>()};
    int m_returns = 0;
    std::string m_trace; // what the operator's earlier tries read
};

TEST_F(ReaderKeys, AFastReaderFillsTheNameWithTheGtin)
{
    const QString code = QStringLiteral("0109506000134352");
    EXPECT_EQ(TypeUntil(code, 5, QStringLiteral("9506000134352")), QStringLiteral("9506000134352")) << m_trace;
    const QImage image = Shoot(m_view, QStringLiteral("name-scanned"));
    ExpectNameLooks(m_view, image);
}

// xdotool spends half its delay after a key's press and half after its
// release, and halves it once more on the way: 120 gives a keystroke every
// 60 ms, about 30 ms between events.
TEST_F(ReaderKeys, SlowTypingArrivesKeyByKey)
{
    const QString code = QStringLiteral("0109506000134352");
    EXPECT_EQ(TypeUntil(code, 120, code), code) << m_trace;
}

} // namespace
