#pragma once

// The order form and the delivery dialog on their own, over a real facade
// and the loopback print service. Their modal loops are driven from inside:
// a script queued before Run acts on the open form and ends it.
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/CountryList.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/Module/Print/Client/PrintClientSupport.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <mutex>

namespace orderformstest {

// Every error line the form and dialog report, as LogTranslatedError logs it.
class ErrorLines
{
public:
    static void Install()
    {
        static std::once_flag once;
        std::call_once(once, [] { LogHub::AddLogListener(&OnLog); });
    }
    static QStringList Take()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        QStringList lines;
        lines.swap(Lines());
        return lines;
    }
    // The line the user sees for a message.
    static QString For(const QString& message)
    {
        return TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") + TranslatorError::Tr(message);
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static void OnLog(const QString& text, bool error)
    {
        if (!error)
            return;
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().append(text);
    }
};

// Queues the script into the dialog's modal loop, then runs the dialog;
// a dialog the script leaves open is rejected afterwards.
template <class Dialog, class Runner>
bool RunScripted(Dialog& dialog, Runner run, const std::function<void()>& script)
{
    QTimer::singleShot(0, &dialog, [&dialog, script] {
        script();
        if (dialog.isVisible())
            dialog.reject();
    });
    return run();
}

class OrderFormsTest : public printtest::PrintServiceTest
{
protected:
    // The form's sizes come from the built-in settings.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        PrintServiceTest::SetUp();
        ErrorLines::Install();
        ErrorLines::Take();
        *RegService::Instance().GetShippingInfo() = UserDeliveryInfo();
        *RegService::Instance().GetBillingInfo() = UserDeliveryInfo();
        RegService::Instance().SetCurrentUser(nullptr);
    }
    void TearDown() override
    {
        RegService::Instance().SetCurrentUser(nullptr);
        CountryList::Instance().SetPrintingSource(QString());
        PrintServiceTest::TearDown();
    }

    // An uploaded model with its material and scale, as the order screen
    // leaves the facade when "Make Order" is pressed.
    std::shared_ptr<MaterialiseInterface> PricedFacade()
    {
        auto facade = std::make_shared<MaterialiseInterface>();
        facade->SetObserver(m_listener);
        facade->UploadModel(printtest::MeshZipName(), printtest::MeshZip(), FileUnits::Mm);
        facade->SetMaterial(QStringLiteral("Polyamide"), QStringLiteral("White"));
        facade->SetScale(2.0f);
        double price = 0.0;
        EXPECT_TRUE(facade->RequestPrice(price, MatCurrency::USD));
        return facade;
    }

    // The same with the addresses filled and the cart made.
    std::shared_ptr<MaterialiseInterface> FacadeWithCart()
    {
        auto facade = PricedFacade();
        printtest::FillAddresses(facade->GetShipmentInfo(), facade->GetBillingInfo());
        EXPECT_FALSE(facade->CreateCart(MatCurrency::USD).isEmpty());
        return facade;
    }

    std::shared_ptr<printtest::RecordingListener> m_listener = std::make_shared<printtest::RecordingListener>();
};

} // namespace orderformstest
