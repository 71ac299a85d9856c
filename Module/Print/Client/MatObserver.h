#pragma once

// Joins a print-service client's observer list to its facade and to the
// order screen's listener: a finished upload becomes the facade's current
// model and the listener is told.

#include "Module/Print/Client/IMatObserver.h"

#include <memory>

class IMaterialiseObserver;
class MaterialiseInterface;

class MatObserver : public IMatObserver, public std::enable_shared_from_this<MatObserver>
{
public:
    explicit MatObserver(std::weak_ptr<MaterialiseInterface> facade);
    // Leaves the client's list when the facade is still there; usually it
    // is not, since the facade holds the only reference.
    ~MatObserver() override;

    // Registers with the facade's client (once) and keeps the listener
    // weakly, replacing an earlier one.
    void SetListener(const std::shared_ptr<IMaterialiseObserver>& listener);

    // On the client's notification thread.
    void OnModelUploaded(quint64 modelIndex) override;

private:
    std::weak_ptr<MaterialiseInterface> m_facade;
    std::weak_ptr<IMaterialiseObserver> m_listener;
};
