#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vimage {
class IImage;
}

// The service's replies as masks: each reply is a ZIP archive whose first
// ".png" entry (any case) is the frame's alpha mask, decoded on access.

// The mask of one reply; empty with the reason in failure when the reply
// is not a ZIP archive, holds no ".png" entry, the entry is larger than
// 64 MiB, or its header or pixels do not decode.
std::shared_ptr<vimage::IImage> DecodeReplyMask(const QByteArray& reply, QString& failure);

// The PNG bytes of that mask, checked as DecodeReplyMask checks them but not
// decoded; false (bytes empty, the reason in failure) on the same failures.
bool ReadReplyMaskPng(const QByteArray& reply, QByteArray& bytes, QString& failure);

// The first name whose lower-cased form ends in the lower-cased suffix;
// empty when none does.
std::string FindEntryWithSuffix(const std::vector<std::string>& names, const std::string& suffix);

class RemoveBGOutputMasksArrayImp : public vimage::IImageArray
{
public:
    explicit RemoveBGOutputMasksArrayImp(std::vector<std::shared_ptr<QByteArray>> replies);
    size_t Count() override;
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    std::vector<std::shared_ptr<QByteArray>> m_replies;
};

// Empty for an empty vector.
std::shared_ptr<vimage::IImageArray> CreateRemoveBGOutputMasksArray(const std::vector<std::shared_ptr<QByteArray>>& replies);
