#pragma once

#include "viewmodes/host/IMainWindowForm.h"
#include "widgets/dialogs/IVexaMainWindow.h"

#include <QPointer>
#include <QTextEdit>

#include <memory>

class CommonActions;
class MainStatusBar;
class ProfilesWidget;
class QLabel;
class QProgressBar;
class RevidovuzClass;
class TemporaryStorage;
class ToolBarHeightFit;
class VexaToolBar;

// The base of the main window: what every screen shares through it. Its
// PrepareMainWindow wires the generated form into the program (status-bar
// progress, progress plate, tool-bar trees, view modes, file exporter,
// common actions, log view, sign-in button); Clear takes it all down again.
// The mode buttons are enabled only while neither the status-bar progress
// nor the progress plate shows.
class MainWindow : public IVexaMainWindow, public IMainWindowForm
{
    Q_OBJECT
public:
    MainWindow(QWidget* parent, std::shared_ptr<TemporaryStorage> startupObject);
    ~MainWindow() override;

    // Null form: nothing happens. The form must be set up and outlive Clear.
    void PrepareMainWindow(RevidovuzClass* form);
    // Registers the left tool-bar tree over the form.
    void PrepareToolBar(RevidovuzClass* form);
    // After the event loop; every step is harmless when repeated.
    void Clear();

    ProfilesWidget* GetProfilesWidget() const { return mProfilesWidget; }
    std::shared_ptr<VexaToolBar> LeftToolBar() const { return mLeftToolBar; }
    std::shared_ptr<VexaToolBar> RightToolBar() const { return mRightToolBar; }
    QProgressBar* ProgressBar() const { return mProgressBar; }
    QLabel* ProgressLabel() const { return mProgressLabel; }
    CommonActions* GetCommonActions() const { return mCommonActions.get(); }
    std::shared_ptr<TemporaryStorage> Storage() const { return mStartupObject; }

    // Re-translates the profiles widget and fits the left bar to it.
    void ShowEvent(QShowEvent* event) override;

    // IMainWindowForm over the prepared form.
    QStackedWidget* PageStack() const override;
    QMdiArea* PageArea(int page) const override;
    void SetMainButtonsEnabled(bool enabled) override;
    RevidovuzClass* Form() const override { return ui; }

public slots:
    void OnStatusBarSetRange(int minimum, int maximum);
    void OnStatusBarSetValue(int value);
    void OnStatusBarSetVisible(bool visible);
    // The text is a status key, translated here and followed by two blanks.
    void OnStatusBarSetLabel(QString text);
    void OnProgressPlateSetVisible(bool visible);

protected:
    void changeEvent(QEvent* event) override;
    // The derived window calls it before it frees the form record.
    void DetachForm() { ui = nullptr; }

private:
    void PrepareProgressWidgets();
    void FitLeftToolBar();
    void UpdateModeButtons();

    std::shared_ptr<VexaToolBar> mLeftToolBar;
    std::shared_ptr<VexaToolBar> mRightToolBar;
    ToolBarHeightFit* mLeftHeightFit = nullptr; // owned by the left bar's area
    QProgressBar* mProgressBar = nullptr;
    QLabel* mProgressLabel = nullptr;
    std::unique_ptr<CommonActions> mCommonActions;
    ProfilesWidget* mProfilesWidget = nullptr;
    std::shared_ptr<TemporaryStorage> mStartupObject;
    RevidovuzClass* ui = nullptr;
    std::shared_ptr<MainStatusBar> mStatusBar;
    bool mStatusBarShown = false;
    bool mPlateShown = false;
    QPointer<QTextEdit> mLogView;
};
