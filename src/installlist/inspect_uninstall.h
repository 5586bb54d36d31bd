// Inspect and uninstall: load a record's file entries and compare each file by date
// and size; delete an installation's files, its folder, and drop its record.
#pragma once
#include <cstdint>

#include "installlist/list_state.h"
#include "platform/rtl/rtl.h"

// Why the last removal deleted nothing, or not all it was asked to: for the inspect
// screen to say, with what the user can do.
enum RemovalRefusal : int32_t {
  RefusalNone = 0,
  RefusalProofMissing,      // the record's VQ3K.EXE is not in the folder
  RefusalProofNotStamped,   // it is there but carries no stamp of this folder
  RefusalFolderLink,        // the folder or a level above it is a link
  RefusalSystemFolder,      // the folder lies where the system keeps its own
  RefusalNotTheUsers,       // an elevated run: files the user could not delete himself
};

void LoadRecordEntries(ListState& list, int32_t recordIndex);
// UninstallRecord holds the record's folder for its work (held_folder.h); the install
// procedure, which holds the folder it installs into from before the overwrite's proof
// to its last write, passes that hold to UninstallRecordIn.
int32_t UninstallRecord(ListRun& run, int32_t recordIndex, int32_t removeModified);   // 0 or 1
int32_t UninstallRecordIn(ListState& list, const RtlHeldFolder& held, int32_t recordIndex,
                          int32_t removeModified);
void RemoveInstallation(ListRun& run, int32_t removeModified);

// Whether record recordIndex proves its installation to be this installer's own in the
// held folder: a compiler executable it names there carries the folder's stamp. Reads
// the record's line and that one file, inspecting nothing else.
bool RecordProvesItselfIn(const ListState& list, const RtlHeldFolder& held, int32_t recordIndex);
// The same for the record's own folder, held for the look: whether the installer may
// suggest it (a record that does not prove itself is never the suggestion).
bool RecordProvesItself(const ListRun& run, int32_t recordIndex);

// Whether the held folder of record recordIndex holds nothing but files that the
// record's entries name. Another installation inside it or
// a file or folder of the user's makes it false: an overwrite is then refused before a
// single file is deleted.
bool FolderHoldsOnlyRecordedFiles(const ListState& list, const RtlHeldFolder& held,
                                  int32_t recordIndex);
