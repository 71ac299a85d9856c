/*
 * Renders the preset bar, the parameters dialog and the preset manager to PNG files, first with
 * the English catalogue and then with the Russian one. ShootAll builds new widgets once a
 * translator is in place and hands them to Shoot, which saves the picture and returns how many
 * distinct colours it sampled. The pass mark of more than 4 colours catches a blank widget;
 * nothing compares the pictures themselves.
 */
#include "tests/Module/Filtering/Profiles/Widgets/PresetScreensFixture.h"

#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "Module/Filtering/Profiles/Widgets/ProfileManagerItem.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Module/Filtering/Profiles/Widgets/VexaProfilesManagement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <set>

namespace presetscreenstest {
namespace {

using profilestest::ScopedRussian;
using screentest::DialogScript;

QString ShotFolder()
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// Saved as name + ".png"; a picture that shows something has many colours.
int Shoot(QWidget* widget, const QString& name)
{
    // Lets pending layout and paint events run first, so that the grab shows the settled widget.
    QCoreApplication::processEvents();
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot.save(ShotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    std::set<QRgb> colours;
    // Every second pixel in both directions tells a drawn widget from a blank one with a quarter
    // of the reads.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    return static_cast<int>(colours.size());
}

void ShootAll(const QString& language)
{
    {
        ProfilesWidget bar;
        bar.resize(bar.sizeHint().expandedTo(QSize(300, 44)));
        bar.SelectProfile(QStringLiteral("Framed"));
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        EXPECT_GT(Shoot(&bar, QStringLiteral("preset_bar_") + language), 4);
    }
    {
        ChoosePresetParams dialog;
        // RunSave blocks until the dialog closes, so the script takes the picture from inside that
        // call and then rejects. Starting from 0 makes the check below fail if the script never
        // ran.
        int colours = 0;
        DialogScript script("ChoosePresetParams", {[&](QWidget* widget) {
                                colours = Shoot(widget, QStringLiteral("preset_params_") + language);
                                static_cast<QDialog*>(widget)->reject();
                            }});
        dialog.RunSave(0x5F000 | 0x19F);
        EXPECT_GT(colours, 4);
    }
    {
        VexaProfilesManagement dialog;
        dialog.Rows()[1]->CheckBox()->setChecked(true);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_GT(Shoot(&dialog, QStringLiteral("preset_manager_") + language), 4);
        dialog.reject();
    }
}

TEST_F(PresetScreensTest, ScreenshotsInEnglishAndRussian)
{
    SaveThreePresets();
    {
        // The world edition's catalogue: this edition embeds Russian only.
        QTranslator english;
        ASSERT_TRUE(english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        // A failed ASSERT inside ShootAll leaves only that function, so the translator is still
        // removed afterwards.
        ShootAll(QStringLiteral("en"));
        QCoreApplication::removeTranslator(&english);
    }
    ScopedRussian russian;
    ASSERT_TRUE(russian.loaded);
    ShootAll(QStringLiteral("ru"));
}

} // namespace
} // namespace presetscreenstest
