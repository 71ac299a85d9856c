#include "Sources/Utils/DataLinks/NullLink.h"

namespace vvar {

const std::shared_ptr<IDataLink>& NullLink::Instance()
{
    // Made on first use rather than at static initialisation, so documents
    // built by other static objects still find it.
    static const std::shared_ptr<IDataLink> instance = std::make_shared<NullLink>();
    return instance;
}

} // namespace vvar
