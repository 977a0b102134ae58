#pragma once

/// Everything that a host needs. The rules below hold for every lib_so_ call.
///
/// Results. A call that ends in `err` returns 0 or -1 and puts the code (result_codes.h) into
/// `*err`; with a null `err` it returns -1 and does nothing. A missing or empty argument gives
/// -521, a call before lib_so_init -513.
///
/// Buffers. The library never learns the capacity of an output buffer: each call states its
/// largest output, and output lengths are only written. Input and output must not overlap. Discard
/// the output of a call that failed.
///
/// Threads. Any thread may call. Requests are served one at a time on the library's control
/// thread: logout and destroy first, then waiting callers, then asynchronous requests. A waiting
/// call made from a storage, status or completion callback DEADLOCKS.
///
/// States. A device is not activated (1), activated (2), activated with a channel to the key centre
/// (3) or destroyed (4), and starts in the state it stored. A call that its state does not serve
/// gives -511, -512 or -510 in states 1, 2 and 4.
///
/// Segments. Long data may be cut into `segment_total` pieces, numbered from 1 in
/// `segment_current`, under a `segment_ID` of the caller's choice; a total of 1 means all at once
/// and a total of 0 gives -521. A first segment replaces an unfinished operation with its ID. A
/// wrong ID, total or number (-581, -582, -583) changes nothing; a segment whose data is refused
/// ends the operation, and so do logout and destroy. Decrypted segments are not authenticated
/// until the last one has returned 0.

#include "cipherkit/applications.h"
#include "cipherkit/data.h"
#include "cipherkit/device.h"
#include "cipherkit/host_types.h"
#include "cipherkit/logging.h"
#include "cipherkit/result_codes.h"
