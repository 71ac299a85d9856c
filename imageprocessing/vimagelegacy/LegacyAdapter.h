#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimagelegacy/LegacyInterfaces.h"

namespace vimage {
namespace legacy {

// Shows a legacy array as an image array (Count and GetImage pass through).
class LegacyAdapterImp : public IImageArray
{
public:
    explicit LegacyAdapterImp(std::shared_ptr<ImageArray> array) : m_array(std::move(array)) {}
    size_t Count() override { return m_array->Count(); }
    std::shared_ptr<IImage> GetImage(size_t index) override { return m_array->GetImage(index); }

private:
    std::shared_ptr<ImageArray> m_array;
};

// Empty for an empty argument.
std::shared_ptr<IImageArray> CreateLegacyAdapter(std::shared_ptr<ImageArray> array);

} // namespace legacy
} // namespace vimage
