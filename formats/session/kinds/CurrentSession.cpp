#include "formats/session/kinds/CurrentSession.h"

namespace orbsession {

void ICurrentSession::Reset()
{
    path.clear();
    sku.clear();
    saved = true;
}

} // namespace orbsession
