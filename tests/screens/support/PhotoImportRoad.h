#pragma once

#include "GUI/ui/RevidovuzClass.h"
#include "GUI/ui/importphotos/ImportPhotosSortListForm.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/StudioIds.h"
#include "viewmodes/core/ModeHistory.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// The photo road of the main window as a user takes it. Each step fails
// its test where the screen it leads to does not come; callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
namespace screentest {

// Import files → the named photos of the folder in the file dialog → the
// order list's Import: the crop screen.
inline void ImportPhotosToTheCrop(CommonActions& actions, const QString& folder, const QStringList& names)
{
    ASSERT_TRUE(actions.PhotoImport() && actions.PhotoImport()->View());
    {
        DialogScript files = AnswerFileDialogWithFiles(folder, names);
        actions.OnClickImportPhotos();
        ASSERT_EQ(files.StepsRun(), 1);
    }
    actions.PhotoImport()->View()->Form().btnImport->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == studioids::kCropMode; }, 120000));
}

// Continue on the crop screen, then on the editor: the player.
inline void ContinueFromTheCropToThePlayer(RevidovuzClass& ui)
{
    ui.btnContinueCrop->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == studioids::kEditorMode; }, 30000));
    ui.btnContinueEdit->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == studioids::kPlayerMode; }, 60000));
}

} // namespace screentest
