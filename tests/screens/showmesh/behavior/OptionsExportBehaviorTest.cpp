#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"

#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/behavior/BehaviorShowMeshOptions.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
    std::function<std::unique_ptr<ExportDialogLayout>()> make;
    std::array<int, 25> expected;
};

TEST(ExportDialogLayouts, EachBehaviourHidesAndDisablesItsEntries)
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
        EXPECT_EQ(Button(dialog, "btnAccept")->text(), QStringLiteral("export"));
        EXPECT_FALSE(dialog->findChild<QWidget*>("frameVertexBudget")->isVisible());
        EXPECT_TRUE(dialog->findChild<QWidget*>("frameTextureSize")->isEnabled());
        dialog->findChild<QRadioButton*>("btnStl")->setChecked(true);
        Button(dialog, "btnAccept")->click();
    });
    behavior->OnClickExportModel();
    EXPECT_EQ(exporter->GetExportFormat(), 0);
    EXPECT_EQ(exporter->GetExportPath(), QStringLiteral("my_scan_STL"));

    // Rejected: neither the format nor the path changes, nothing exports.
    exporter->SetExportPath(QString());
    AnswerNextDialog([](VexaExportOptionsDialog* dialog) {
        dialog->findChild<QRadioButton*>("btnObj")->setChecked(true);
        Button(dialog, "btnBack")->click();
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
        EXPECT_EQ(dialog->findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Remeshing"));
        EXPECT_EQ(Button(dialog, "btnAccept")->text(), QStringLiteral("rebuild"));
        for (int entry = 0; entry < 24; ++entry) {
            for (const QString& name : VexaExportOptionsDialog::EntryControls(entry)) {
                // Choices inside a hidden frame are hidden with it.
                EXPECT_EQ(dialog->findChild<QWidget*>(name)->isVisible(), entry == 22) << name.toStdString();
            }
        }
        dialog->reject();
    });
    behavior->OnClickOptions();
    EXPECT_EQ(kind->applied, nullptr);

    AnswerNextDialog([](VexaExportOptionsDialog* dialog) { Button(dialog, "btnAccept")->click(); });
    behavior->OnClickOptions();
    EXPECT_NE(kind->applied, nullptr);
}

TEST(ExportOptionsDialog, CutButtonEmitsTheTurntableCutSignal)
{
    VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
    int cuts = 0;
    QObject::connect(&dialog, &VexaExportOptionsDialog::TurntableCutSignal, [&] { ++cuts; });
    Button(&dialog, "btnCut")->click();
    EXPECT_EQ(cuts, 1);
}

TEST(ExportOptionsDialog, ScreenshotsOfBothModes)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const std::vector<std::pair<const char*, std::unique_ptr<ExportDialogLayout>>> shots = [] {
        std::vector<std::pair<const char*, std::unique_ptr<ExportDialogLayout>>> list;
        list.emplace_back("export_options_export.png", BehaviorShowMeshExportImpl::CreateDialogLayout(true));
        list.emplace_back("export_options_remeshing.png", BehaviorImportOptions().CreateDialogLayout());
        return list;
    }();
    for (const auto& shot : shots) {
        VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
        QImage image;
        QTimer::singleShot(0, [&] {
            auto* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            image = shown->grab().toImage();
            qobject_cast<QDialog*>(shown)->reject();
        });
        const ExportDialogLayout& layout = *shot.second;
        if (layout.entries[ExportDialogLayout::kModeEntry] == ExportDialogLayout::kRemeshingMode)
            dialog.ExecOptions(layout);
        else
            dialog.ExecExport(layout);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(shot.first))) << shot.first;
    }
}

} // namespace
