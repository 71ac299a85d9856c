#include "screens/share/embed/AutoRotateOptions.h"
#include "screens/share/embed/EmbedCodeLayout.h"
#include "screens/share/embed/VexaEmbedCode.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/share/embed/EmbedReplies.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/inputs/ToggleButton.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <gtest/gtest.h>

using embedtest::ValueIn;
using nlohmann::json;

namespace {

class VexaEmbedCodeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void Load(const json& params, const std::string& prefix = std::string())
    {
        ASSERT_TRUE(dialog.LoadReply(
            QString::fromStdString(embedtest::Reply("processed", params, embedtest::FullTemplate(), prefix).dump())));
    }

    ToggleButton* Toggle(const char* name) { return dialog.findChild<ToggleButton*>(QString::fromLatin1(name)); }
    QLineEdit* Line(const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QWidget* Widget(const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); }
    std::string Code() { return dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtEmbed"))->toPlainText().toStdString(); }
    std::string Value(const char* key) { return ValueIn(Code(), key); }

    VexaEmbedCode dialog;
};

json ParamsWith(const std::map<std::string, json>& changes)
{
    json params = embedtest::FullParams();
    for (const auto& change : changes)
        params[change.first]["default"] = change.second;
    return params;
}

TEST_F(VexaEmbedCodeTest, ShowsEachDefaultInItsControl)
{
    Load(ParamsWith({{"autorun", 1}, {"hidezoomopt", 1}, {"uipadx", 12}, {"storeurl", "https://shop.example"}}));
    dialog.PrepareFull();
    EXPECT_TRUE(Toggle("tglAutorun")->isChecked());
    EXPECT_TRUE(Toggle("tglCloseBtn")->isChecked());
    EXPECT_TRUE(Toggle("tglShowLogo")->isChecked());
    EXPECT_TRUE(Toggle("tglEnableZoom")->isChecked());
    EXPECT_TRUE(Toggle("tglAutoRotate")->isChecked());
    EXPECT_TRUE(Toggle("tglAutoRotateBtn")->isChecked());
    EXPECT_FALSE(Toggle("tglZoomBtn")->isChecked());
    EXPECT_TRUE(Toggle("tglSettingsBtn")->isChecked());
    EXPECT_FALSE(Toggle("tglAR")->isChecked());
    EXPECT_FALSE(Toggle("tglHideHints")->isChecked());
    EXPECT_FALSE(Toggle("tglHideFullScreen")->isChecked());
    EXPECT_EQ(Line("txtWidth")->text(), QStringLiteral("100%"));
    EXPECT_EQ(Line("txtHeight")->text(), QStringLiteral("480"));
    EXPECT_EQ(Line("txtHPadding")->text(), QStringLiteral("12"));
    EXPECT_EQ(Line("txtVPadding")->text(), QStringLiteral("0"));
    EXPECT_EQ(Line("txtInPlayerLink")->text(), QStringLiteral("https://shop.example"));
    // The selector opens on the document's quality (HD here).
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("cmbZoomQuality"))->currentText(), QStringLiteral("HD"));
    EXPECT_EQ(Value("zoomquality"), "2");
    EXPECT_EQ(Value("analytics"), "UA-7");
    EXPECT_EQ(Value("autorotatetime"), "10.0");
}

TEST_F(VexaEmbedCodeTest, EveryKeystrokeInAFieldRegeneratesTheCode)
{
    Load(embedtest::FullParams());
    dialog.PrepareFull();
    const struct
    {
        const char* field;
        const char* typed;
        const char* key;
        const char* afterFirstKey;
        const char* written;
    } cases[] = {
        {"txtWidth", "64%", "width", "6", "64%"},
        {"txtHeight", "720", "height", "7", "720"},
        {"txtHPadding", "15", "uipadx", "1", "15"},
        {"txtVPadding", "abc", "uipady", "0", "0"},
        {"txtInPlayerLink", "a&b", "storeurl", "a", "a&amp;b"},
    };
    for (const auto& c : cases) {
        QLineEdit* line = Line(c.field);
        line->clear();
        QTest::keyClick(line, c.typed[0]);
        EXPECT_EQ(Value(c.key), c.afterFirstKey) << c.field;
        QTest::keyClicks(line, QString::fromLatin1(c.typed + 1));
        EXPECT_EQ(Value(c.key), c.written) << c.field;
    }
}

TEST_F(VexaEmbedCodeTest, SwitchesPullTheirDependentsAlong)
{
    Load(embedtest::FullParams());
    dialog.PrepareFull();
    // States: autorotate, enable zoom, auto-rotate button, zoom button, settings button.
    const struct
    {
        const char* click;
        std::array<bool, 5> before;
        std::array<bool, 5> after;
    } cases[] = {
        {"tglAutoRotate", {true, true, true, false, true}, {false, true, false, false, false}},
        {"tglAutoRotate", {true, true, true, true, true}, {false, true, false, true, true}},
        {"tglAutoRotate", {false, true, false, false, false}, {true, true, true, false, true}},
        {"tglEnableZoom", {false, false, false, false, false}, {false, true, false, true, true}},
        {"tglEnableZoom", {true, true, true, true, true}, {true, false, true, false, true}},
        {"tglAutoRotateBtn", {true, true, true, false, true}, {true, true, false, false, false}},
        {"tglZoomBtn", {true, true, false, false, false}, {true, true, false, true, true}},
        {"tglSettingsBtn", {true, true, true, true, true}, {true, true, false, false, false}},
        {"tglSettingsBtn", {true, false, false, false, false}, {true, false, true, false, true}},
        {"tglSettingsBtn", {false, true, false, false, false}, {false, true, false, true, true}},
        {"tglCloseBtn", {true, false, true, false, true}, {true, false, true, false, true}},
        {"tglAR", {false, true, false, true, false}, {false, true, false, true, false}},
    };
    const char* names[] = {"tglAutoRotate", "tglEnableZoom", "tglAutoRotateBtn", "tglZoomBtn", "tglSettingsBtn"};
    const char* keys[] = {"autorotate", "enableimagezoom", "hideautorotateopt", "hidezoomopt", "hidesettingsbtn"};
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i)
            Toggle(names[i])->SetChecked(c.before[i]);
        Toggle(c.click)->click();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Toggle(names[i])->isChecked(), c.after[i]) << c.click << " -> " << names[i];
            // The hide keys are written inverted.
            const bool on = i < 2 ? c.after[i] : !c.after[i];
            EXPECT_EQ(Value(keys[i]), on ? "1" : "0") << c.click << " -> " << keys[i];
        }
    }
}

TEST_F(VexaEmbedCodeTest, ZoomQualityAndTheRotationOptionsReachTheCode)
{
    Load(ParamsWith({{"zoomquality", 1}}));
    dialog.PrepareFull();
    auto* zoom = dialog.findChild<QComboBox*>(QStringLiteral("cmbZoomQuality"));
    EXPECT_EQ(zoom->currentText(), QStringLiteral("SD"));
    zoom->setCurrentIndex(1);
    EXPECT_EQ(Value("zoomquality"), "2");

    const auto runOptions = [&](std::function<void(AutoRotateOptions&)> answer) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* options = qobject_cast<AutoRotateOptions*>(QApplication::activeModalWidget())) {
                poll.stop();
                ran = true;
                answer(*options);
            }
        });
        poll.start();
        dialog.findChild<QPushButton*>(QStringLiteral("btnAutoRotateOptions"))->click();
        EXPECT_TRUE(ran);
    };
    // Cancelled: the code is written again from unchanged values.
    Toggle("tglAutorun")->SetChecked(true);
    EXPECT_EQ(Value("autorun"), "0");
    runOptions([](AutoRotateOptions& options) {
        options.findChild<QDoubleSpinBox*>(QStringLiteral("spinTime"))->setValue(30);
        options.findChild<QComboBox*>(QStringLiteral("cmbARDir"))->setCurrentIndex(1);
        options.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_EQ(Value("autorun"), "1");
    EXPECT_EQ(Value("autorotatetime"), "10.0");
    EXPECT_EQ(Value("autorotatedir"), "1");

    runOptions([](AutoRotateOptions& options) {
        options.findChild<QDoubleSpinBox*>(QStringLiteral("spinTime"))->setValue(2.3);
        options.findChild<QDoubleSpinBox*>(QStringLiteral("spinDelay"))->setValue(4);
        options.findChild<QComboBox*>(QStringLiteral("cmbARDir"))->setCurrentIndex(1);
        options.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    EXPECT_EQ(Value("autorotatetime"), "2.299999952316284");
    EXPECT_EQ(Value("autorotatedelay"), "4.0");
    EXPECT_EQ(Value("autorotatedir"), "-1");
    // The options dialog opens on what was saved.
    runOptions([](AutoRotateOptions& options) {
        EXPECT_EQ(options.findChild<QComboBox*>(QStringLiteral("cmbARDir"))->currentIndex(), 1);
        EXPECT_NEAR(options.findChild<QDoubleSpinBox*>(QStringLiteral("spinDelay"))->value(), 4.0, 1e-6);
        options.reject();
    });
}

TEST_F(VexaEmbedCodeTest, EachLayoutHidesItsControlsAndTakesItsSize)
{
    const std::vector<const char*> all = {"wgtHideFullScreen", "wgtZoomBtn",      "wgtEnableZoom",   "lblZoomQuality",
                                          "cmbZoomQuality",    "wgtAR",           "wgtSettingsBtn",  "wgtAutoRotateBtn",
                                          "wgtAutoRotate",     "btnAutoRotateOptions", "wgtInPlayerLink", "wgtHideHints"};
    const struct
    {
        void (VexaEmbedCode::*prepare)();
        std::vector<const char*> hidden;
        QSize size;
    } cases[] = {
        {&VexaEmbedCode::PrepareFull, {}, QSize(880, 886)},
        {&VexaEmbedCode::PrepareWithoutZoom,
         {"wgtHideFullScreen", "wgtZoomBtn", "wgtEnableZoom", "lblZoomQuality", "cmbZoomQuality"},
         QSize(880, 686)},
        {&VexaEmbedCode::PrepareMinimal,
         {"lblZoomQuality", "cmbZoomQuality", "wgtAR", "wgtZoomBtn", "wgtSettingsBtn", "wgtAutoRotateBtn", "wgtAutoRotate",
          "btnAutoRotateOptions", "wgtEnableZoom"},
         QSize(880, 686)},
    };
    for (const auto& c : cases) {
        VexaEmbedCode layout;
        ASSERT_TRUE(layout.LoadReply(QString::fromStdString(
            embedtest::Reply("processed", embedtest::FullParams(), embedtest::FullTemplate()).dump())));
        (layout.*c.prepare)();
        layout.show();
        for (const char* name : all) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), std::string(name)) != c.hidden.end();
            EXPECT_EQ(layout.findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), !hidden) << name;
        }
        EXPECT_EQ(layout.PreferredSize(), c.size);
        layout.hide();
    }
    // Without zoom the zoom switches are off and take the settings switch along.
    VexaEmbedCode compact;
    ASSERT_TRUE(compact.LoadReply(QString::fromStdString(
        embedtest::Reply("processed", ParamsWith({{"autorotate", 0}, {"hideautorotateopt", 1}}), embedtest::FullTemplate())
            .dump())));
    compact.PrepareWithoutZoom();
    EXPECT_FALSE(compact.findChild<ToggleButton*>(QStringLiteral("tglEnableZoom"))->isChecked());
    EXPECT_FALSE(compact.findChild<ToggleButton*>(QStringLiteral("tglZoomBtn"))->isChecked());
    EXPECT_FALSE(compact.findChild<ToggleButton*>(QStringLiteral("tglSettingsBtn"))->isChecked());
    // The layout's switches reach the code at the next regeneration only.
    auto* txt = compact.findChild<QPlainTextEdit*>(QStringLiteral("txtEmbed"));
    EXPECT_EQ(ValueIn(txt->toPlainText().toStdString(), "enableimagezoom"), "1");
    compact.OnParamChanged();
    EXPECT_EQ(ValueIn(txt->toPlainText().toStdString(), "enableimagezoom"), "0");

    // Minimal: "Hide fullscreen" ends the left column.
    VexaEmbedCode minimal;
    ASSERT_TRUE(minimal.LoadReply(
        QString::fromStdString(embedtest::Reply("processed", embedtest::FullParams(), embedtest::FullTemplate()).dump())));
    minimal.PrepareMinimal();
    minimal.show();
    QWidget* hideFull = minimal.findChild<QWidget*>(QStringLiteral("wgtHideFullScreen"));
    QWidget* hints = minimal.findChild<QWidget*>(QStringLiteral("wgtHideHints"));
    EXPECT_EQ(hideFull->x(), hints->x());
    EXPECT_GT(hideFull->y(), hints->y());
}

TEST_F(VexaEmbedCodeTest, FullLayoutHidesFullscreenWhenTheDocumentHasNoDefaultForIt)
{
    json params = embedtest::FullParams();
    params.erase("hidefullscreen");
    Load(params);
    dialog.PrepareFull();
    EXPECT_TRUE(Toggle("tglHideFullScreen")->isChecked());
}

TEST_F(VexaEmbedCodeTest, CopyPutsThePrefixAndCodeOnTheClipboardExactlyAsShown)
{
    Load(embedtest::FullParams(), "<script src=\"https://cloud.example/ai.js\"></script>");
    dialog.PrepareFull();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    dialog.findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
    const QString shown = QString::fromStdString(Code());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<script src=\"https://cloud.example/ai.js\"></script>analytics=[UA-7]\n")));
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), shown);
}

TEST_F(VexaEmbedCodeTest, AFailingReplyIsReportedWithTheDocumentsText)
{
    EXPECT_FALSE(dialog.LoadReply(QStringLiteral("{\"data\": {\"attributes\": {\"status\": \"Processed\"}}}")));
    EXPECT_EQ(dialog.GetError(), QStringLiteral("Server reply status error: Processed"));
    VexaEmbedCode other;
    EXPECT_FALSE(other.LoadReply(QStringLiteral("not json")));
    EXPECT_TRUE(other.GetError().startsWith(QStringLiteral("Failed to parse input data: ")));
}

TEST(VexaEmbedCodeScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("VexaEmbedCodeOnX.*")));
}

TEST(VexaEmbedCodeOnX, ShowsTheThreeLayoutsAndTheOptions)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of VexaEmbedCodeScreenshot.OnAnXServer";
    ASSERT_TRUE(LoadBuiltInDefaults());
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const std::string code = R"(<iframe width="{{ width }}" height="{{ height }}" )"
                             R"(src="https://cloud.example/player/1?autorun={{ autorun }}&zoom={{ zoomquality }}"></iframe>)";
    const json reply = embedtest::Reply("processed", embedtest::FullParams(), code, "<script src=\"ai.js\"></script>");
    const struct
    {
        void (VexaEmbedCode::*prepare)();
        const char* file;
    } layouts[] = {{&VexaEmbedCode::PrepareFull, "embed_full.png"},
                   {&VexaEmbedCode::PrepareWithoutZoom, "embed_without_zoom.png"},
                   {&VexaEmbedCode::PrepareMinimal, "embed_minimal.png"}};
    for (const auto& layout : layouts) {
        VexaEmbedCode dialog;
        ASSERT_TRUE(dialog.LoadReply(QString::fromStdString(reply.dump())));
        (dialog.*layout.prepare)();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(dialog),
                                                QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QString::fromLatin1(layout.file)));
    }
    AutoRotateOptions options;
    options.SetValues({15.0f, 3.0f, false});
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    QCoreApplication::processEvents();
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(options),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("auto_rotate_options.png")));
}

} // namespace

namespace {

TEST(EmbedCodeLayout, FollowsTheUploadTypeAndTheContentVersion)
{
    const struct
    {
        const char* type;
        const char* version;
        EmbedCodeLayout layout;
    } cases[] = {
        {"simple", "4", EmbedCodeLayout::Full},          {"Simple", "4.0.1", EmbedCodeLayout::Full},
        {"SIMPLE", "12.1", EmbedCodeLayout::Full},       {"simple", "3.9", EmbedCodeLayout::WithoutZoom},
        {"simple", "", EmbedCodeLayout::WithoutZoom},    {"simple", "v5", EmbedCodeLayout::WithoutZoom},
        {"turntable", "7", EmbedCodeLayout::Minimal},    {"", "7", EmbedCodeLayout::Minimal},
        {"simple ", "7", EmbedCodeLayout::Minimal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseEmbedCodeLayout(QString::fromLatin1(c.type), QString::fromLatin1(c.version)), c.layout)
            << c.type << " " << c.version;
}

TEST(EmbedCodeLayout, AReplyThatDoesNotParseOpensNothing)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    QString error;
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<VexaEmbedCode*>(QApplication::activeModalWidget())) {
            opened = true;
            shown->accept();
        }
    });
    poll.start();
    EXPECT_FALSE(RunEmbedCodeDialog(QStringLiteral("{\"data\": {}}"), EmbedCodeLayout::Full, error));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to parse input data: "))) << error.toStdString();

    const json reply = embedtest::Reply("processed", embedtest::FullParams(), embedtest::FullTemplate());
    error.clear();
    EXPECT_TRUE(RunEmbedCodeDialog(QString::fromStdString(reply.dump()), EmbedCodeLayout::Minimal, error));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
