#pragma once

#include "Sources/Utils/VariableDocuments/Variable.h"
#include "Sources/Utils/WidgetLinks/QtLinkOptions.h"

#include <memory>
#include <vector>

class QObject;

namespace vvar {

class IDataLink;

namespace qt {

class QtDataLink;

// A new widget link for a widget (not null) under a shared pointer.
std::shared_ptr<QtDataLink> CreateQtDataLink(QObject* widget, const QtLinkOptions& options);

// Joins a new widget link with the variable's link and keeps it in `links`,
// which the caller holds as long as the binding is to last. The widget is not
// set from the variable now; both agree at the next change on either side.
// A variable that is no scalar gives a link that reaches nobody.
void Bind(std::vector<std::shared_ptr<IDataLink>>& links, const Variable& variable, QObject* widget,
          const QtLinkOptions& options);

} // namespace qt
} // namespace vvar
