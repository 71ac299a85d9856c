#include "imageprocessing/vimagelegacy/LegacyAdapter.h"

namespace vimage {
namespace legacy {

std::shared_ptr<IImageArray> CreateLegacyAdapter(std::shared_ptr<ImageArray> array)
{
    if (!array)
        return {};
    return std::make_shared<LegacyAdapterImp>(std::move(array));
}

} // namespace legacy
} // namespace vimage
