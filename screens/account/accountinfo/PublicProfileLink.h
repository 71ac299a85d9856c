#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

// The user's public page on the web site of the edition and staging mode:
// "u/" in the world edition, then the alias (else the id) percent-encoded as
// one path segment, since both come from the server.
QString PublicProfileAddress(const UserInfo& user);

// The rich-text paragraph of the account forms: the translated
// "#PublicProfile", a blank and the address as an underlined black link
// whose text is the address. The address enters only as an encoded href and
// as escaped text; one that is no web link shows as text alone.
QString PublicProfileMarkup(const QString& address);
