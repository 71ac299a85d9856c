#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"

#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace showmeshtest;

// Runs `answer` on the next modal export options dialog once it is shown.
void AnswerNextDialog(std::function<void(VexaExportOptionsDialog*)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<VexaExportOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

QPushButton* Button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

struct LayoutCase
{
    const char* behaviour;
    std::function<std::unique_ptr<ExportOptionsControlStates>()> make;
    std::array<int32_t, 25> expected;
};

TEST(ExportOptionsControlStates, EachBehaviourHidesAndDisablesItsEntries)
{
    //                               0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 mode
    const std::vector<LayoutCase> cases{
        {"scan", [] { return BehaviorScanOptions().CreateDialogLayout(); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 2}},
        {"turntable", [] { return BehaviorTurntableScanOptions().CreateDialogLayout(); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 2}},
        {"import", [] { return BehaviorImportOptions().CreateDialogLayout(); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}},
        {"export", [] { return BehaviorShowMeshExportImpl::CreateDialogLayout(true); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 2}},
        {"export untextured", [] { return BehaviorShowMeshExportImpl::CreateDialogLayout(false); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1, 0, 1, 1, 2}},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(c.make()->entries, c.expected) << c.behaviour;
}

class OptionsExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        answerer = std::make_shared<BoxAnswerer>();
        MessageBoxObservers().Add(answerer);
        auto kindPart = std::make_shared<TestKind>();
        kind = kindPart.get();
        kind->quality = 500; // no buffer: the cloud export stops after naming
        auto exportPart = std::make_unique<BehaviorShowMeshExportImpl>();
        exporter = exportPart.get();
        behavior = std::make_unique<BehaviorShowMeshImpl>(std::make_unique<RecordingView>(),
                                                          std::make_unique<BehaviorImportOptions>(),
                                                          std::move(exportPart), kindPart);
    }

    void TearDown() override { MessageBoxObservers().Remove(answerer); }

    std::shared_ptr<BoxAnswerer> answerer;
    std::unique_ptr<BehaviorShowMeshImpl> behavior;
    TestKind* kind = nullptr;
    BehaviorShowMeshExportImpl* exporter = nullptr;
};

TEST_F(OptionsExportTest, AcceptedExportStoresTheFormatBeforeExporting)
{
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_EQ(Button(dialog, "btnYes")->text(), QStringLiteral("export"));
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameVertexBudget")->isVisible());
        EXPECT_TRUE(dialog->findChild<QWidget*>("frameTextureSize")->isEnabled());
        dialog->findChild<QToolButton*>("btnStl")->click();
        Button(dialog, "btnYes")->click();
    });
    behavior->OnClickExportModel();
    EXPECT_EQ(exporter->GetExportFormat(), 0);
    EXPECT_EQ(exporter->GetExportPath(), QStringLiteral("my_scan_STL"));

    // Rejected: neither the format nor the path changes, nothing exports.
    exporter->SetExportPath(QString());
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        dialog->findChild<QToolButton*>("btnObj")->click();
        Button(dialog, "btnNo")->click();
    });
    behavior->OnClickExportModel();
    EXPECT_EQ(exporter->GetExportFormat(), 0);
    EXPECT_EQ(exporter->GetExportPath(), QString());
}

TEST_F(OptionsExportTest, UntexturedResultsShowTheTextureSizeDisabled)
{
    kind->hasTexture = false;
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_TRUE(dialog->findChild<QWidget*>("frameTextureSize")->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameTextureSize")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameFitInTextureSize")->isEnabled());
        dialog->reject();
    });
    behavior->OnClickExportModel();
}

TEST_F(OptionsExportTest, ImportOptionsOfferTheVertexBudgetAloneAndApplyOnlyWhenAccepted)
{
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remeshing"));
        EXPECT_EQ(Button(dialog, "btnYes")->text(), QStringLiteral("rebuild"));
        for (const char* row : {"frameFormat", "frameMeshDetails", "frameVertexBudget", "frameTextureSize",
                                "frameTextureQuality", "frameTextureAligment", "frameTextureDenoising", "framePedestal"}) {
            const QString name = QString::fromLatin1(row);
            const bool budget = name == QLatin1String("frameVertexBudget");
            EXPECT_EQ(dialog->findChild<QWidget*>(name)->isVisible(), budget) << row;
            EXPECT_EQ(dialog->findChild<QWidget*>(name + QLatin1String("Label"))->isVisible(), budget) << row;
        }
        EXPECT_FALSE(Button(dialog, "btnCut")->isVisible());
        dialog->reject();
    });
    behavior->OnClickOptions();
    EXPECT_EQ(kind->applied, nullptr);

    AnswerNextDialog([](VexaExportOptionsDialog* dialog) { Button(dialog, "btnYes")->click(); });
    behavior->OnClickOptions();
    EXPECT_NE(kind->applied, nullptr);
}

} // namespace
