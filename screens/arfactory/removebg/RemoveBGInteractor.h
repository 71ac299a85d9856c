#pragma once

#include "screens/arfactory/removebg/IRemoveBGInteractorDelegate.h"
#include "screens/arfactory/removebg/RemoveBGTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vimage {
class IImageArray;
}

namespace removeBGHelper {
class RemoveBGHelper;
}

// The model of the background-removal pages: the account's credits and
// the removal run, reported to the delegate. The result readers are for
// use after OnFinishRemoveBG.
class RemoveBGInteractor
{
public:
    RemoveBGInteractor();
    ~RemoveBGInteractor();
    RemoveBGInteractor(const RemoveBGInteractor&) = delete;
    RemoveBGInteractor& operator=(const RemoveBGInteractor&) = delete;

    void SetDelegate(std::weak_ptr<IRemoveBGInteractorDelegate> delegate);
    // Blocks until the service answered.
    bool FetchAccount(const QString& apiKey);
    // Replaces the previous run (stopping it) even when it returns false.
    bool StartRemoval(const QString& apiKey, std::shared_ptr<vimage::IImageArray> images);
    bool Resume();

    double GetSubscriptionCredits() const { return m_accountInfo.subscription; }
    double GetPaygCredits() const { return m_accountInfo.payg; }
    double GetTotalCredits() const { return m_accountInfo.total; }
    const RemoveBGAccountInfo& AccountInfo() const { return m_accountInfo; }
    const RemoveBGError& AccountError() const { return m_error; }
    bool IsKeyRejected() const { return m_error.code == 403; }

    unsigned CountSucceeded() const;
    std::vector<std::shared_ptr<QByteArray>> GetResultData() const;
    QString GetFirstErrorText() const;

private:
    std::weak_ptr<IRemoveBGInteractorDelegate> m_delegate;
    RemoveBGAccountInfo m_accountInfo;
    RemoveBGError m_error;
    std::unique_ptr<removeBGHelper::RemoveBGHelper> m_helper;
};
