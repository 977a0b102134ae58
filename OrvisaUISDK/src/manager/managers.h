#pragma once

namespace client_mirel {

/// Leaves any room that is still joined and ends any call, without telling the host, then drops the HTTP
/// client. GUI thread only.
void DestroyManagers();

}  // namespace client_mirel
