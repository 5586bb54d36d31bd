// Inspect and uninstall: load a record's file entries and compare each file by date
// and size; delete an installation's files, its folder, and drop its record.
#pragma once
#include <cstdint>

#include "platform/rtl/rtl.h"

void LoadRecordEntries(int32_t recordIndex);
// UninstallRecord holds the record's folder for its work (held_folder.h); the install
// procedure, which holds the folder it installs into from before the overwrite's proof
// to its last write, passes that hold to UninstallRecordIn.
int32_t UninstallRecord(int32_t recordIndex, int32_t removeModified);   // 0 or 1
int32_t UninstallRecordIn(const RtlHeldFolder& held, int32_t recordIndex, int32_t removeModified);
void RemoveInstallation(int32_t removeModified);

// Whether the held folder of record recordIndex holds nothing but files that the
// record's entries name. Another installation inside it or
// a file or folder of the user's makes it false: an overwrite is then refused before a
// single file is deleted.
bool FolderHoldsOnlyRecordedFiles(const RtlHeldFolder& held, int32_t recordIndex);
