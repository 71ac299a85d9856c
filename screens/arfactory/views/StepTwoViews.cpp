/*
 * Two dialogs built around the attributes widget of their shared base class, one to create a
 * hologram from imported images and one to change an existing hologram. Their constructors place
 * that widget, add buttons and connect both to a weakly held delegate, which does the work. The
 * connections are made before a delegate exists and look it up on each event, so SetDelegate may
 * come later. In the creating dialog, SetFilesUploaded shows the outcome of an import.
 */
#include "screens/arfactory/ProcessStepWidget.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "screens/arfactory/views/AttributesStepView.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/hologram/HologramStepsWidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// EditDialog uses this context too, except for its title, which is looked up under
// "EditHologramView".
QString Tr(const char* text)
{
    return QCoreApplication::translate("CreateHologramStep2View", text);
}

// The lambdas keep a reference to the caller's weak pointer, not a copy. A copy taken in the
// constructor would stay empty after SetDelegate; with the reference, the current delegate is
// found at each signal. The argument must therefore not be a local variable or a temporary.
template <class Delegate>
void WireAttributes(ARAttributesWidget* attributes, QObject* owner, const std::weak_ptr<Delegate>& delegate)
{
    QObject::connect(attributes, &ARAttributesWidget::SignalDimensionChanged, owner,
                     [&delegate] { CallDelegate(delegate, &Delegate::OnDimensionChanged); });
    QObject::connect(attributes, &ARAttributesWidget::SignalUnitChanged, owner,
                     [&delegate] { CallDelegate(delegate, &Delegate::OnUnitChanged); });
}

// Step 4: import the edited images, set the attributes, create the hologram.
class Step2Dialog : public AttributesStepView<ICreateHologramStep2View>
{
public:
    explicit Step2Dialog(QWidget* parent)
        : AttributesStepView<ICreateHologramStep2View>(parent)
    {
        setObjectName(QStringLiteral("CreateHologramStep2View"));
        HologramStepsWidget* header = AddStepsHeader(2);
        // Going back has two ways in, this header step and btnBack, and both make the same call.
        header->GetFirstStep()->SetClickable(true);
        connect(header->GetFirstStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
                [this] { CallDelegate(m_delegate, &ICreateHologramStep2ViewDelegate::OnBackClicked); });
        m_lblFiles = new QLabel();
        m_lblFiles->setObjectName(QStringLiteral("lblFiles"));
        // Plain text keeps characters such as < in the status text from being read as markup.
        m_lblFiles->setTextFormat(Qt::PlainText);
        m_lblFiles->hide();
        Body()->addWidget(m_lblFiles);
        Body()->addWidget(Attributes());
        WireAttributes(Attributes(), this, m_delegate);
        AddButton("btnBack", Tr("Back"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep2ViewDelegate::OnBackClicked); });
        // Stored because SetFilesUploaded changes its caption.
        m_btnImport = AddButton("btnImportPNG", TranslatorMessage::Tr(QStringLiteral("#ImportZipWithPngs")), [this] {
            CallDelegate(m_delegate, &ICreateHologramStep2ViewDelegate::OnImportPNGClicked);
        });
        AddButton("btnCreateHologram", Tr("Create hologram"),
                  [this] { CallDelegate(m_delegate, &ICreateHologramStep2ViewDelegate::OnCreateHologramClicked); });
        AddButton("btnCancel", Tr("Cancel"), [this] { close(); });
        SetClosedHandler([this] { CallDelegate(m_delegate, &ICreateHologramStep2ViewDelegate::OnWindowClosed); });
    }

    void SetDelegate(std::weak_ptr<ICreateHologramStep2ViewDelegate> delegate) override
    {
        m_delegate = std::move(delegate);
    }

    // The flag and the text act separately. With uploaded true and an empty text the label is
    // hidden, yet the button changes to "#ImportNewZIP"; with false and a message, the message
    // shows in red and the button reads "#ImportZipWithPngs".
    void SetFilesUploaded(bool uploaded, const QString& text) override
    {
        m_lblFiles->setText(text);
        m_lblFiles->setStyleSheet(uploaded ? QStringLiteral("QLabel{color: #1f9d3a; font-weight: bold;}")
                                           : QStringLiteral("QLabel{color: #d0021b;}"));
        m_lblFiles->setVisible(!text.isEmpty());
        m_btnImport->setText(TranslatorMessage::Tr(uploaded ? QStringLiteral("#ImportNewZIP")
                                                            : QStringLiteral("#ImportZipWithPngs")));
    }

private:
    std::weak_ptr<ICreateHologramStep2ViewDelegate> m_delegate;
    QLabel* m_lblFiles = nullptr;
    QPushButton* m_btnImport = nullptr;
};

// Step 5: change the hologram the session already holds.
class EditDialog : public AttributesStepView<IEditHologramView>
{
public:
    explicit EditDialog(QWidget* parent)
        : AttributesStepView<IEditHologramView>(parent)
    {
        setObjectName(QStringLiteral("EditHologramView"));
        auto* title = new QLabel(QCoreApplication::translate("EditHologramView", "Change AR hologram."));
        Body()->addWidget(title);
        Body()->addWidget(Attributes());
        WireAttributes(Attributes(), this, m_delegate);
        using D = IEditHologramViewDelegate;
        AddButton("btnHowToEditPNG", Tr("How to edit PNG"), [this] { CallDelegate(m_delegate, &D::OnHowToEditPNGClicked); });
        AddButton("btnExportPNG", Tr("Export ZIP"), [this] { CallDelegate(m_delegate, &D::OnExportPNGClicked); })
            ->setCursor(Qt::PointingHandCursor);
        AddButton("btnImportPNG", Tr("Import ZIP"), [this] { CallDelegate(m_delegate, &D::OnImportPNGClicked); });
        AddButton("btnUseRemoveBG", Tr("Remove background"), [this] { CallDelegate(m_delegate, &D::OnUseRemoveBGClicked); });
        AddButton("btnReset", Tr("Reset"), [this] { CallDelegate(m_delegate, &D::OnResetClicked); });
        // Apply doesn't close the dialog here; of these buttons, btnCancel alone calls close().
        AddButton("btnApply", Tr("Apply"), [this] { CallDelegate(m_delegate, &D::OnApplyChangesClicked); });
        AddButton("btnCancel", Tr("Cancel"), [this] { close(); });
        SetClosedHandler([this] { CallDelegate(m_delegate, &D::OnWindowClosed); });
    }

    void SetDelegate(std::weak_ptr<IEditHologramViewDelegate> delegate) override { m_delegate = std::move(delegate); }

private:
    std::weak_ptr<IEditHologramViewDelegate> m_delegate;
};

} // namespace

std::unique_ptr<ICreateHologramStep2View> CreateHologramStep2View(QWidget* parent)
{
    return std::make_unique<Step2Dialog>(parent);
}

std::unique_ptr<IEditHologramView> EditHologramView(QWidget* parent)
{
    return std::make_unique<EditDialog>(parent);
}
