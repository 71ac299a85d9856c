#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "widgets/binders/LevelsWidgetBinder.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using revidovuz::widgets::LevelsWidgetBinder;

namespace {

VexaImgProc::Levels& EngineLevels()
{
    return *VexaImgProc::GetImgProcLib()->GetColorSettings().GetLevels();
}

class LevelsBinder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VexaImgProc::GetImgProcLib()->Reset();
        binder = std::make_unique<LevelsWidgetBinder>();
    }
    template <typename T>
    T* Child(const char* name)
    {
        return binder->Widget()->findChild<T*>(QLatin1String(name));
    }
    std::unique_ptr<LevelsWidgetBinder> binder;
};

} // namespace

TEST_F(LevelsBinder, AnEditWritesOnlyTheCurrentChannelsEngineRecord)
{
    QSignalSpy changed(binder.get(), &LevelsWidgetBinder::SignalLevelsChanged);
    Child<QComboBox>("cmbChannel")->setCurrentIndex(1); // "Red"
    EXPECT_EQ(changed.count(), 0);
    Child<QSpinBox>("spinInputBlackPoint")->setValue(10);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(EngineLevels().Channel(0).inBlack, 10);
    EXPECT_EQ(EngineLevels().Channel(-1).inBlack, 0);
    EXPECT_EQ(EngineLevels().Channel(1).inBlack, 0);

    binder->SelectAllChannels();
    Child<QDoubleSpinBox>("spinGamma")->setValue(2.5);
    EXPECT_FLOAT_EQ(EngineLevels().Channel(-1).gamma, 2.5f);
    EXPECT_FLOAT_EQ(EngineLevels().Channel(0).gamma, 1.0f);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(LevelsBinder, ReloadMapsEngineKeysToChannelsWithoutSignals)
{
    VexaImgProc::LevelsChannel& red = EngineLevels().Channel(0);
    red = VexaImgProc::LevelsChannel{1.5f, 10, 240, 0, 255};
    EngineLevels().Channel(2).outWhite = 128;
    QSignalSpy changed(binder.get(), &LevelsWidgetBinder::SignalLevelsChanged);
    QSignalSpy edits(binder->Widget(), &vexawidgets::LevelsWidget::SignalSomethingChangeEvent);
    emit VexaImgProc::GetImgProcLib()->GetLegacyBinder().SignalUpdateLevelsFromLib();

    const vexawidgets::LevelsChannels levels = binder->Widget()->GetLevels();
    EXPECT_EQ(levels[1].inputBlack, 10);
    EXPECT_EQ(levels[3].outputWhite, 128);
    EXPECT_EQ(levels[0].inputBlack, 0);
    EXPECT_EQ(Child<QSpinBox>("spinInputWhitePoint")->value(), 255); // "RGB" shown
    Child<QComboBox>("cmbChannel")->setCurrentIndex(1);
    EXPECT_EQ(Child<QSpinBox>("spinInputBlackPoint")->value(), 10);
    EXPECT_EQ(Child<QSpinBox>("spinInputWhitePoint")->value(), 240);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("spinGamma")->value(), 1.5);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edits.count(), 0);
}

TEST_F(LevelsBinder, ResetNeutralisesEditorAndEngineWithOneSignal)
{
    Child<QComboBox>("cmbChannel")->setCurrentIndex(3);
    Child<QSpinBox>("spinOutputBlackPoint")->setValue(90);
    ASSERT_EQ(EngineLevels().Channel(2).outBlack, 90);
    QSignalSpy changed(binder.get(), &LevelsWidgetBinder::SignalLevelsChanged);
    binder->ResetLevels();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(EngineLevels().Channel(2).outBlack, 0);
    EXPECT_EQ(binder->Widget()->GetLevels()[3].outputBlack, 0);
    EXPECT_EQ(Child<QSpinBox>("spinOutputBlackPoint")->value(), 0);
}

TEST_F(LevelsBinder, AnInvalidTypedPointIsExplainedInAMessageBox)
{
    // The catalogue every edition carries.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    const QString expected = TranslatorMessage::Tr(QStringLiteral("#LevelsUserInputInvalid"))
                                 .arg(QStringLiteral("0"), QStringLiteral("253"));
    ASSERT_EQ(expected, QStringLiteral("Введите значение от 0 до 253."));
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);

    auto* black = Child<QSpinBox>("spinInputBlackPoint");
    black->selectAll();
    QTest::keyClicks(black, QStringLiteral("254"));
    QTest::keyClick(black, Qt::Key_Enter);

    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, expected);
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("253")));
    EXPECT_EQ(EngineLevels().Channel(-1).inBlack, 253);
}

TEST_F(LevelsBinder, AppliesTheEditorsLook)
{
    auto* widget = binder->Widget();
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(Child<QWidget>("frameInputSliders")->maximumHeight(), 21);
    EXPECT_EQ(widget->FormLayout(4)->contentsMargins(), QMargins(6, 0, 6, 28));
    EXPECT_EQ(Child<QSpinBox>("spinGamma") == nullptr, true); // a double spin box
    EXPECT_EQ(Child<QDoubleSpinBox>("spinGamma")->maximumWidth(), 60);
    EXPECT_EQ(Child<QWidget>("lblChannel")->font().weight(), 63);
    EXPECT_EQ(Child<QWidget>("cmbChannel")->font().family(), QStringLiteral("Open Sans"));
    EXPECT_FALSE(Child<QWidget>("spinInputBlackPoint")->styleSheet().isEmpty());
}

TEST(LevelsBinderOwnership, DeletesTheEditorOnlyWhileUnparented)
{
    QPointer<vexawidgets::LevelsWidget> loose;
    {
        LevelsWidgetBinder binder;
        loose = binder.Widget();
    }
    EXPECT_TRUE(loose.isNull());

    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    QPointer<vexawidgets::LevelsWidget> placed;
    {
        LevelsWidgetBinder binder;
        binder.AddToLayout(layout);
        placed = binder.Widget();
    }
    EXPECT_FALSE(placed.isNull());
}
