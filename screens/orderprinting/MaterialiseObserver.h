#pragma once

#include "Module/Print/Client/IMaterialiseObserver.h"

#include <memory>

class VexaOrderPrinting;

// Carries the end of a model upload from the upload's notification thread to
// the order-printing screen's GUI thread as a queued signal. It holds the
// screen weakly: a report that comes after the screen has gone is dropped.
class MaterialiseObserver : public IMaterialiseObserver
{
    Q_OBJECT
public:
    explicit MaterialiseObserver(const std::shared_ptr<VexaOrderPrinting>& screen);

    void OnModelUploaded(bool ok) override;

signals:
    void ModelUploaded(bool ok);

private:
    std::weak_ptr<VexaOrderPrinting> m_screen;
};
