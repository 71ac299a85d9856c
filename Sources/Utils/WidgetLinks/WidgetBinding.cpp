/*
 * Creates widget links under shared pointers, joins them with a variable's link and stores them in
 * the caller's vector; for a null widget nothing is connected and the vector stays as it was.
 */
#include "Sources/Utils/WidgetLinks/WidgetBinding.h"

#include "Sources/Utils/WidgetLinks/QtDataLink.h"

namespace vvar {
namespace qt {

std::shared_ptr<QtDataLink> CreateQtDataLink(QObject* widget, const QtLinkOptions& options)
{
    if (!widget)
        return nullptr;
    return std::make_shared<QtDataLink>(widget, options);
}

void Bind(std::vector<std::shared_ptr<IDataLink>>& links, const Variable& variable, QObject* widget,
          const QtLinkOptions& options)
{
    const std::shared_ptr<QtDataLink> link = CreateQtDataLink(widget, options);
    if (!link)
        return;
    variable.Link()->Connect(std::static_pointer_cast<BaseDataLink>(link));
    links.push_back(link);
}

} // namespace qt
} // namespace vvar
