// The handler of the codec's fatal stop in the installer: a stream that cannot be
// decoded ends the process from inside the decoder, which runs before an installation
// writes its record or any file, so nothing was installed. Without a word the window
// would vanish; the message box says what happened before the process ends.
#include "ui/damaged_data_notice.h"

#include "codec/fatal_stop.h"
#include "platform/vcl/vcl.h"
#include "ui/texts.h"

// The cause and the bit are the packer's to name; the user is told the one thing that
// matters to them.
static void ShowDamagedDataNotice(StopCause, uint64_t) {
  Application->ShowException(Exception(kDamagedDataMessage));
}

void RegisterDamagedDataNotice() { SetFatalStopHandler(ShowDamagedDataNotice); }
