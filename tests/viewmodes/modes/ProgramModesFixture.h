#pragma once

#include "GUI/ui/RevidovuzClass.h"
#include "screens/mainwindow/form/MainWindowForm.h"
#include "screens/mainwindow/toolbar/VexaToolBar.h"
#include "viewmodes/modes/ModeComponents.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class IFileExporter;

namespace modetest {

// The file bar's kind as the modes set it.
int LastFileBarKind();
void ResetFileBarKind();
// Log lines seen since the fixture started.
std::vector<std::string> LogLines();

// The real form with both tool-bar trees registered, the view-mode manager
// over it, and every program component, mode and screen built.
class ProgramModesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    IVexaMode* Mode(int viewId) const;
    template <class M>
    M* ModeAs(int viewId) const
    {
        return dynamic_cast<M*>(Mode(viewId));
    }
    // Runs and empties the queued callbacks, as the manager does at the end
    // of a transition.
    void RunQueued() const;
    QWidget* LeftEntry(int index) const;
    QWidget* RightEntry(int index) const;
    bool Shown(QWidget* widget) const { return widget && !widget->isHidden(); }

    std::unique_ptr<QMainWindow> window;
    RevidovuzClass form;
    std::shared_ptr<VexaToolBar> left;
    std::shared_ptr<VexaToolBar> right;
    std::unique_ptr<MainWindowForm> ui;
};

} // namespace modetest
