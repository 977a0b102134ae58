#pragma once

// The SDK exports the utilities globally and the device-guard plug-in in `client_mirel`, from the same
// sources.
#ifdef PALVEX_PLUGIN
#define PALVEX_BEGIN_SCOPE namespace client_mirel {
#define PALVEX_END_SCOPE }
#else
#define PALVEX_BEGIN_SCOPE
#define PALVEX_END_SCOPE
#endif
