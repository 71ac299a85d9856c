#pragma once

#include "GUI/ui/RevidovuzClass.h"
#include "screens/batch/presenter/BatchView.h"
#include "screens/mainwindow/form/MainWindowForm.h"
#include "tests/screens/batch/presenter/RecordingBatchViewDelegate.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

namespace batchtest {

// Records for the processing list: n saved sessions, videos or photo
// folders, by the batch mode.
BatchItems MakeRecords(int viewMode, int count);

// The batch screen over the main window's real form, driven by a recording
// delegate.
class BatchViewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen as the presenter leaves it after the browser has loaded.
    void Build(int viewMode, int rows, bool browserEmpty = true);

    std::unique_ptr<QMainWindow> window;
    RevidovuzClass form;
    std::unique_ptr<MainWindowForm> ui;
    std::shared_ptr<RecordingBatchViewDelegate> delegate;
    std::unique_ptr<BatchView> view;
};

} // namespace batchtest
