#pragma once

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/NetListeners.h"

#include <QMetaType>

#include <memory>

// Hands the connection's events to a screen: each callback, raised on a
// connection thread, only emits its signal, which reaches the owner queued
// on the owner's thread. The owner is kept weakly; an observer made after
// its owner is gone connects nothing. The live-view callbacks act on the
// device registry directly, on the connection's thread, since they must
// not wait for the GUI thread.
//
// The owner provides StartDevices(), StopDevices(),
// OnNetworkRestartDevices(), OnNetworkInitDevices(),
// AddNetworkDevice(int, INetworkListener::DeviceProperties) and
// OnNetworkShowMainWindow().
template <class Owner>
class NetworkObserver : public INetworkListener
{
public:
    explicit NetworkObserver(std::weak_ptr<Owner> owner)
        : m_owner(std::move(owner))
    {
        qRegisterMetaType<INetworkListener::DeviceProperties>("INetworkListener::DeviceProperties");
        std::shared_ptr<Owner> alive = m_owner.lock();
        if (!alive)
            return;
        Owner* target = alive.get();
        const auto queued = Qt::QueuedConnection;
        connect(this, &INetworkListener::StartAll, target, [target] { target->StartDevices(); }, queued);
        connect(this, &INetworkListener::RestartDevices, target, [target] { target->OnNetworkRestartDevices(); },
                queued);
        connect(this, &INetworkListener::InitDevices, target, [target] { target->OnNetworkInitDevices(); }, queued);
        connect(this, &INetworkListener::StopAll, target, [target] { target->StopDevices(); }, queued);
        connect(
            this, &INetworkListener::AddNewNetDevice, target,
            [target](int kind, INetworkListener::DeviceProperties properties) {
                target->AddNetworkDevice(kind, std::move(properties));
            },
            queued);
        connect(this, &INetworkListener::ShowMainWindow, target, [target] { target->OnNetworkShowMainWindow(); },
                queued);
    }

    void OnStartAll() override { emit StartAll(); }
    void OnRestartDevices() override { emit RestartDevices(); }
    void OnStopAll() override { emit StopAll(); }
    void OnInitDevices() override { emit InitDevices(); }
    void OnAddNewNetDevice(int kind, DeviceProperties properties) override
    {
        emit AddNewNetDevice(kind, std::move(properties));
    }
    void OnShowMainWindow() override { emit ShowMainWindow(); }
    void OnStopLiveView() override { RecDeviceManager::Instance().CloseAllDevices(); }
    void OnStartLiveView() override { RecDeviceManager::Instance().OpenAllDevices(); }

    bool HasOwner() const { return !m_owner.expired(); }

private:
    std::weak_ptr<Owner> m_owner;
};
