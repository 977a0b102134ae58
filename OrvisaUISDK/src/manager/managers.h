#pragma once

namespace client_mirel {

/// Leaves any room that is still joined and ends any call, without telling the host, then retires the
/// HTTP client, which still sends the monitoring records that it has started. GUI thread only.
void DestroyManagers();

}  // namespace client_mirel
