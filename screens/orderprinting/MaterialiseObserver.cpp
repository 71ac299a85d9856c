/*
 * Turns an upload report into a signal for the order screen; the automatic connection queues it
 * when emitted on a thread other than the screen's.
 */
#include "screens/orderprinting/MaterialiseObserver.h"

#include "screens/orderprinting/VexaOrderPrinting.h"

MaterialiseObserver::MaterialiseObserver(const std::shared_ptr<VexaOrderPrinting>& screen)
    : m_screen(screen)
{
    if (screen)
        connect(this, &MaterialiseObserver::ModelUploaded, screen.get(), &VexaOrderPrinting::CallBackUploadFile);
}

void MaterialiseObserver::OnModelUploaded(bool ok)
{
    if (const std::shared_ptr<VexaOrderPrinting> screen = m_screen.lock())
        emit ModelUploaded(ok);
}
