// The imported model's flip strip and the import chooser, offscreen: one
// signal per click, the strip kept while its buttons hide and fitting a
// 1280x720 screen in each catalogue, the chooser's answers; with
// screenshots of both forms.
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/showmesh/importway/ChooseImportWay.h"
#include "tests/screens/support/ChooserScreenshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The studio's sizes and text size, as start-up sets them, before any
// strip is made.
class StudioSizes : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        QFont font = QApplication::font();
        font.setPixelSize(Settings::Sizes().NormalTextPx);
        QApplication::setFont(font);
    }
};
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new StudioSizes);

QString ShotFolder()
{
    return QDir::current().filePath(QStringLiteral("screenshots"));
}

TEST(ImportedMeshSettings, EachButtonEmitsOnlyItsOwnSignalOnce)
{
    VexaImportedMeshSettings panel;
    const ImportedMeshSettingsForm& ui = panel.Form();
    using Signal = void (VexaImportedMeshSettings::*)();
    const std::vector<std::pair<QPushButton*, Signal>> rows = {
        {ui.btnFlipX, &VexaImportedMeshSettings::SignalFlipXClicked},
        {ui.btnFlipY, &VexaImportedMeshSettings::SignalFlipYClicked},
        {ui.btnFlipZ, &VexaImportedMeshSettings::SignalFlipZClicked},
        {ui.btnVerticalX, &VexaImportedMeshSettings::SignalSetVerticalXClicked},
        {ui.btnVerticalZ, &VexaImportedMeshSettings::SignalSetVerticalZClicked},
    };
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto& row : rows)
        spies.push_back(std::make_unique<QSignalSpy>(&panel, row.second));
    for (size_t clicked = 0; clicked < rows.size(); ++clicked) {
        rows[clicked].first->click();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(spies[i]->count(), i <= clicked ? 1 : 0)
                << rows[clicked].first->objectName().toStdString() << " clicked, signal " << i;
    }
}

TEST(ImportedMeshSettings, HidingTheButtonsKeepsTheWhiteStrip)
{
    VexaImportedMeshSettings panel;
    panel.show();
    const ImportedMeshSettingsForm& ui = panel.Form();
    EXPECT_EQ(panel.objectName(), QStringLiteral("VexaImportedMeshSettings"));
    EXPECT_EQ(ui.btnVerticalZ->text(), QStringLiteral("Set Vertical Z"));
    EXPECT_EQ(ui.horizontalLayout->stretch(0), 25);
    EXPECT_EQ(ui.horizontalLayout->stretch(3), 10);
    EXPECT_EQ(ui.horizontalLayout->stretch(6), 25);
    const QImage shown = choosertest::GrabPage(&panel, ShotFolder(), QStringLiteral("imported_mesh_settings"));
    panel.SetButtonsVisible(false);
    EXPECT_TRUE(panel.isVisible());
    for (QPushButton* button : {ui.btnFlipX, ui.btnFlipY, ui.btnFlipZ, ui.btnVerticalX, ui.btnVerticalZ})
        EXPECT_TRUE(button->isHidden());
    const QImage hidden = choosertest::GrabPage(&panel, ShotFolder(), QStringLiteral("imported_mesh_settings_hidden"));
    const QRect all(QPoint(0, 0), panel.size());
    const int pixels = hidden.width() * hidden.height();
    EXPECT_EQ(choosertest::CountColour(hidden, all, Qt::white), pixels) << "only the white strip is left";
    EXPECT_LT(choosertest::CountColour(shown, all, Qt::white), choosertest::CountColour(hidden, all, Qt::white));
    panel.SetButtonsVisible(true);
    EXPECT_FALSE(ui.btnFlipX->isHidden());
}

// The strip under the model on a 1280x720 screen: the mesh result page
// leaves it about 1010 px, and about 900 with the right tool bar beside it.
// At both widths, in each catalogue, every button shows whole inside the
// page with all the room it asks for its text.
TEST(ImportedMeshSettings, EveryButtonShowsWholeAtTheWidthsOfA1280x720Screen)
{
    for (const char* name : {"ru", "en"}) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/") + QLatin1String(name)));
        QCoreApplication::installTranslator(&catalogue);
        // The page the strip is laid into, as the mesh result screen lays
        // it: a child whose width the window sets, whatever its content asks.
        QWidget window;
        window.resize(1200, 100);
        auto* page = new QWidget(&window);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* panel = new VexaImportedMeshSettings(page);
        column->addWidget(panel);
        panel->Retranslate();
        const ImportedMeshSettingsForm& ui = panel->Form();
        // About 1010 px is what the mesh result page leaves the strip at
        // 1280x720; it must keep fitting when a longer left-bar text or a
        // wider window frame takes some 100 px more.
        for (const int width : {1010, 900}) {
            page->setGeometry(0, 0, width, 65);
            window.show();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            column->activate();
            panel->layout()->activate();
            for (QPushButton* button : {ui.btnFlipX, ui.btnFlipY, ui.btnFlipZ, ui.btnVerticalX, ui.btnVerticalZ}) {
                const std::string where = std::string(name) + " at " + std::to_string(width) + ": " +
                                          button->text().toStdString();
                const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
                EXPECT_TRUE(page->rect().contains(onPage)) << where;
                // Narrower than it asks for, its padding would eat its text.
                EXPECT_GE(button->width(), button->sizeHint().width()) << where;
            }
        }
        const QImage shot = choosertest::GrabPage(page, ShotFolder(),
                                                  QStringLiteral("imported_mesh_settings_900_") + QLatin1String(name));
        EXPECT_FALSE(shot.isNull());
        QCoreApplication::removeTranslator(&catalogue);
    }
}

// The dialog runs modally; `answer` acts once it is shown.
int RunChooser(ChooseImportWay& chooser, std::function<void()> answer)
{
    QTimer::singleShot(0, &chooser, std::move(answer));
    return chooser.exec();
}

TEST(ChooseImportWayDialog, EachChoiceEmitsItsSignalAndAccepts)
{
    struct Row
    {
        const char* name;
        QPushButton* (ChooseImportWay::*button)() const;
        int photos;
        int meshes;
        int result;
    };
    const Row rows[] = {
        {"left", &ChooseImportWay::PhotosButton, 1, 0, QDialog::Accepted},
        {"right", &ChooseImportWay::MeshButton, 0, 1, QDialog::Accepted},
        {"cancel", &ChooseImportWay::CancelButton, 0, 0, QDialog::Rejected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChooseImportWay chooser(nullptr);
        QSignalSpy photos(&chooser, &ChooseImportWay::SignalImportPhotos);
        QSignalSpy meshes(&chooser, &ChooseImportWay::SignalImportMesh);
        const int result = RunChooser(chooser, [&] { (chooser.*row.button)()->click(); });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(photos.count(), row.photos);
        EXPECT_EQ(meshes.count(), row.meshes);
    }
}

TEST(ChooseImportWayDialog, TheFormKeepsItsTitleAndShowsItsPictures)
{
    ChooseImportWay chooser(nullptr);
    const ChooseImportWayForm& ui = chooser.Form();
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Import Files"));
    EXPECT_EQ(ui.lblTitle->text(), QStringLiteral("Import Files"));
    EXPECT_EQ(ui.btnBrowseRight->text(), QStringLiteral("Browse files"));
    for (QLabel* picture : {ui.label_4, ui.label_5, ui.lblBtnIcon}) {
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << picture->objectName().toStdString();
    }
    chooser.FitToScreen();
    chooser.show();
    choosertest::GrabPage(&chooser, ShotFolder(), QStringLiteral("choose_import_way"));
}

} // namespace
