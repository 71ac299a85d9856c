#pragma once

#include "screens/arfactory/views/ARFactoryViewDelegates.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class HologramStepsWidget;
class QFrame;
class QLabel;
class QPushButton;

// In a namespace of their own: the factories that make them for the
// presenters carry the same names.
namespace arfactory {

// The close rule of the wizard's pages: refused while the page is disabled
// (its presenter is busy), reported once accepted; Escape reports without
// hiding, the presenter and the wizard decide.
class ARFactoryPageDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit ARFactoryPageDialog(QWidget* parent);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    virtual void ReportClosed() = 0;
};

// The wizard's first page: export the frames for an outside editor, or
// have the service remove the background; a guide link, the way on to
// step two and the mail note for turnkey production.
class CreateHologramStep1MainView : public ARFactoryPageDialog, public ICreateHologramStep1MainView
{
    Q_OBJECT
public:
    explicit CreateHologramStep1MainView(QWidget* parent);

    void SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate> delegate) override;
    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }
    void ApplyStyle() override;

    HologramStepsWidget* Steps() const { return m_steps; }
    QLabel* OrderNote() const { return m_lblOrderNote; }

private:
    void Forward(void (ICreateHologramStep1MainViewDelegate::*operation)());
    void ReportClosed() override;

    std::weak_ptr<ICreateHologramStep1MainViewDelegate> m_delegate;
    QFrame* m_frView = nullptr;
    QFrame* m_frMenu = nullptr;
    QFrame* m_frButtons = nullptr;
    HologramStepsWidget* m_steps = nullptr;
    QLabel* m_lblExportPNGNote = nullptr;
    QLabel* m_lblUseRemoveBGNote = nullptr;
    QLabel* m_lblOR = nullptr;
    QFrame* m_frTopLine = nullptr;
    QFrame* m_frBottomLine = nullptr;
    QLabel* m_lblOrderNote = nullptr;
    QLabel* m_lblNote = nullptr;
    QPushButton* m_btnHowToEditPNG = nullptr;
    QPushButton* m_btnCreateHologram = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// The page behind the export choice: the frames go out as a ZIP of PNG
// files; back to the first page or on to step two.
class CreateHologramStep1ExportView : public ARFactoryPageDialog, public ICreateHologramStep1ExportView
{
    Q_OBJECT
public:
    explicit CreateHologramStep1ExportView(QWidget* parent);

    void SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate> delegate) override;
    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }
    void ApplyStyle() override;

    HologramStepsWidget* Steps() const { return m_steps; }

public slots:
    void OnExportClicked();
    void OnCloseClicked();
    void OnCreateHologramClicked();
    void OnBackClicked();
    void OnWindowClosed();

private:
    void Forward(void (ICreateHologramStep1ExportViewDelegate::*operation)());
    void ReportClosed() override { OnWindowClosed(); }

    std::weak_ptr<ICreateHologramStep1ExportViewDelegate> m_delegate;
    QFrame* m_frView = nullptr;
    QFrame* m_frExportFiles = nullptr;
    QFrame* m_frButtons = nullptr;
    HologramStepsWidget* m_steps = nullptr;
    QLabel* m_lblExportTitle = nullptr;
    QLabel* m_lblExportNote = nullptr;
    QLabel* m_lblNote = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnCreateHologram = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace arfactory
