#pragma once

#include "GUI/ui/orderprinting/OrderPrintingForm.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QString>

#include <memory>

class MaterialiseInterface;
class MaterialiseObserver;
class QEvent;
class QWebEngineView;
class VexaWebViewWindow;
class RevidovuzClass;
struct PrintJob;

// The screen of view mode 7: it previews the model the scan result screen
// handed over in the print job, uploads it to the print service, and lets
// the user choose one colour or multi colour and a scale while the price and
// the printed sizes follow. The mode creates it by shared pointer.
class VexaOrderPrinting : public IModeDialog, public std::enable_shared_from_this<VexaOrderPrinting>
{
    Q_OBJECT
public:
    explicit VexaOrderPrinting(ModeDialogInfo listeners);
    ~VexaOrderPrinting() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;

    const OrderPrintingForm& Form() const { return m_ui; }
    const std::shared_ptr<MaterialiseInterface>& Facade() const { return m_facade; }
    const std::shared_ptr<MaterialiseObserver>& Observer() const { return m_observer; }
    int MaterialChoice() const { return m_materialChoice; }
    double Scale() const { return m_scale; }
    double MinimumScale() const { return m_minScale; }
    double MaximumScale() const { return m_maxScale; }
    bool IsRenderWidgetPlaced() const { return m_renderWidgetPlaced; }
    // A service call is under way; input that would start another is
    // ignored until it returns.
    bool IsWaitingForService() const { return m_waitingForService; }
    // The page of the last successful payment; none before one.
    QWebEngineView* PaymentView() const;

public slots:
    void OnClickOneColor();
    void OnClickMultiColor();
    void OnClickMakeOrder();
    void UpdateScale();
    void ChangeScale();
    void CallBackUploadFile(bool ok);

protected:
    void changeEvent(QEvent* event) override;

private:
    enum Material { kNoMaterial = 0, kOneColor = 1, kMultiColor = 2 };

    RevidovuzClass* MainForm() const;
    void ConnectSignals();
    void ApplyLabelFonts();
    void PrepareForJob();
    void PlaceRenderWidget();
    void TakeOutRenderWidget();
    void BuildPreview(const PrintJob& job);
    void BuildImportedPreview(const PrintJob& job);
    void SetUpDisplay();
    void TakeInvalidJobPath();
    void ChooseMaterial(int choice);
    void SelectMaterial(const QString& materialName, const QString& finishName);
    void Reprice();
    void DrawSizeLabels();
    // Disables every control that would start a service call while one
    // waits in its nested loop, and gives them back afterwards.
    void BeginServiceWait();
    void EndServiceWait();

    OrderPrintingForm m_ui;
    std::shared_ptr<MaterialiseInterface> m_facade;
    std::shared_ptr<MaterialiseObserver> m_observer;
    // Replaced by each successful payment.
    std::unique_ptr<VexaWebViewWindow> m_paymentWindow;
    int m_minX = 0, m_minY = 0, m_minZ = 0;
    int m_maxX = 0, m_maxY = 0, m_maxZ = 0;
    double m_modelX = 0.0, m_modelY = 0.0, m_modelZ = 0.0;
    double m_scale = 0.0;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    double m_sliderFactor = 100.0;
    QString m_fileName;
    int m_materialChoice = kNoMaterial;
    double m_markup = 20.0;
    bool m_renderWidgetPlaced = false;
    // The model is uploaded and priced: Make Order may be pressed.
    bool m_orderable = false;

    bool m_waitingForService = false;
    struct Enabled
    {
        bool slider = false;
        bool oneColor = false;
        bool multiColor = false;
        bool back = false;
    } m_beforeWait;
};
