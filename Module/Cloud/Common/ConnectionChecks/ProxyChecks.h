#pragma once

// The proxy settings screen's helpers beside the cloud layer's proxy
// functions (Module/Cloud/Common/Proxy.h).
namespace Proxy {

// Polls the outside probe site through the current proxy (1000 ms, 3
// attempts); when it does not answer, shows in a message box
// "#ProxyConnectionErrorAt" with the proxy's host and port (or
// "#ProxyConnectionError" when the probe went direct) and returns false.
// Call on the GUI thread.
bool ShowConnectionError();

} // namespace Proxy
