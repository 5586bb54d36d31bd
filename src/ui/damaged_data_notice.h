// The installer's word on a damaged payload: the codec ends the process on a stream it
// cannot decode (FatalStop); the handler registered here first tells the user so.
#pragma once

// Registers the handler with the codec (at start-up): a message box with
// kDamagedDataMessage. FatalStop then ends the process as before (exit status 1, the
// decoder's trace written up to the stop; the list is not saved).
void RegisterDamagedDataNotice();
