// Whose word a deletion stands on in an elevated run. The installer then acts for an
// administrator, while the list file that names the files lies where every program of
// the user can write. A record's proof (its stamped compiler executable) vouches for
// its folder only when an administrator wrote it and the user cannot change it;
// otherwise each file goes only when the user, not elevated, could delete it himself.
// A run that is not elevated gains a crafted list nothing: the system refuses it what
// the user may not do.
#pragma once
#include "platform/rtl/rtl.h"

inline bool ProofVouches(const RtlFileTrust& proof) {
  return !proof.elevated || (proof.ownedBySystem && !proof.userMayWrite);
}

inline bool MayDeleteOnRecord(bool proofVouches, const RtlFileTrust& file) {
  return proofVouches || !file.elevated || file.userMayDelete;
}
