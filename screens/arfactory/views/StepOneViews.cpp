/*
 * Two dialogs for the first wizard step, one to choose how the frames get their transparency and
 * one to export them. Each builds its page in the constructor and turns button clicks into calls
 * on a weakly held delegate; neither exports or edits anything itself. The lambdas read m_delegate
 * at the moment of the click, so the delegate can be set or exchanged after construction. Callers
 * get the dialogs as interfaces from the two functions at the end.
 */
#include "screens/arfactory/ProcessStepWidget.h"
#include "screens/arfactory/views/ARFactoryStepDialog.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/hologram/HologramStepsWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both dialogs share this context, although their object names differ from it. A text without a
// translation comes back as written here.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CreateHologramStep1View", text);
}

// Step 0: how the images get their transparency.
class Step1MainDialog : public ARFactoryStepDialog, public ICreateHologramStep1MainView
{
public:
    explicit Step1MainDialog(QWidget* parent)
        : ARFactoryStepDialog(parent)
    {
        setObjectName(QStringLiteral("CreateHologramStep1MainView"));
        HologramStepsWidget* header = AddStepsHeader(1);
        // The header's second step acts as a shortcut: a click on it makes the same delegate call
        // as btnCreateHologram.
        header->GetSecondStep()->SetClickable(true);
        connect(header->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
                [this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnCreateHologramClicked); });
        auto* note = new QLabel(Tr("Give every frame a transparent background: export the frames and edit them, "
                                   "or let the background removal service cut the object out."));
        note->setWordWrap(true);
        Body()->addWidget(note);
        AddButton("btnHowToEditPNG", Tr("How to edit PNG"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnHowToEditPNGClicked); });
        AddButton("btnExportPNG", Tr("Export PNG"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnExportPNGClicked); });
        AddButton("btnUseRemoveBG", Tr("Remove background"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnUseRemoveBGClicked); });
        AddButton("btnCreateHologram", Tr("Create hologram"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnCreateHologramClicked); });
        // Cancel closes the dialog and makes no delegate call of its own; OnWindowClosed is left
        // to the closed handler set below, which keeps that report in one place.
        AddButton("btnCancel", Tr("Cancel"), [this] { close(); });
        SetClosedHandler([this] { CallDelegate(m_delegate, &ICreateHologramStep1MainViewDelegate::OnWindowClosed); });
    }

    void SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate> delegate) override
    {
        m_delegate = std::move(delegate);
    }
    // From here on, the interface's methods are mapped to the widget's own, so a caller can work
    // with the dialog without knowing its class.
    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }

private:
    // A weak pointer, so an open dialog doesn't keep its delegate alive.
    std::weak_ptr<ICreateHologramStep1MainViewDelegate> m_delegate;
};

// Step 1: the frames go out as a ZIP of PNG images.
class Step1ExportDialog : public ARFactoryStepDialog, public ICreateHologramStep1ExportView
{
public:
    explicit Step1ExportDialog(QWidget* parent)
        : ARFactoryStepDialog(parent)
    {
        setObjectName(QStringLiteral("CreateHologramStep1ExportView"));
        // The returned header isn't used: on this page the steps get no click handler, and
        // btnCreateHologram is the way forward.
        AddStepsHeader(1);
        auto* note = new QLabel(Tr("Export the frames as PNG images, make their background transparent in an "
                                   "image editor and pack them into one ZIP file again."));
        note->setWordWrap(true);
        Body()->addWidget(note);
        AddButton("btnBack", Tr("Back"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1ExportViewDelegate::OnBackClicked); });
        // AddButton returns the new button, which lets the cursor be set in the same statement.
        AddButton("btnExport", Tr("Export ZIP with PNG files"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep1ExportViewDelegate::OnExportClicked); })
            ->setCursor(Qt::PointingHandCursor);
        AddButton("btnCreateHologram", Tr("Create hologram"), [this] {
            CallDelegate(m_delegate, &ICreateHologramStep1ExportViewDelegate::OnCreateHologramClicked);
        });
        AddButton("btnCancel", Tr("Cancel"), [this] { close(); });
        SetClosedHandler([this] { CallDelegate(m_delegate, &ICreateHologramStep1ExportViewDelegate::OnWindowClosed); });
    }

    void SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate> delegate) override
    {
        m_delegate = std::move(delegate);
    }
    QWidget* Widget() override { return this; }
    void Open() override { open(); }
    void Hide() override { hide(); }
    void SetViewEnabled(bool enabled) override { setEnabled(enabled); }
    bool IsViewEnabled() const override { return isEnabled(); }
    void CloseView() override { close(); }

private:
    std::weak_ptr<ICreateHologramStep1ExportViewDelegate> m_delegate;
};

} // namespace

// The dialog class is local to this file, so callers can reach it through the interface alone.
std::unique_ptr<ICreateHologramStep1MainView> CreateHologramStep1MainView(QWidget* parent)
{
    return std::make_unique<Step1MainDialog>(parent);
}

std::unique_ptr<ICreateHologramStep1ExportView> CreateHologramStep1ExportView(QWidget* parent)
{
    return std::make_unique<Step1ExportDialog>(parent);
}
