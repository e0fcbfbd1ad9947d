#pragma once

class QNetworkAccessManager;

namespace net {

// The one access manager that every request and upload goes through, on the main thread, so that
// a request outlives whoever started it. Main thread only.
[[nodiscard]] QNetworkAccessManager& sharedAccessManager();

} // namespace net
