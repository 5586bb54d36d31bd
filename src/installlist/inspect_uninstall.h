// Inspect and uninstall: load a record's file entries and compare each file by date
// and size; delete an installation's files, its folder, and drop its record.
#pragma once
#include <cstdint>

void LoadRecordEntries(int32_t recordIndex);
int32_t UninstallRecord(int32_t recordIndex, int32_t removeModified);   // 0 or 1
void RemoveInstallation(int32_t removeModified);

// Whether the folder of record recordIndex holds nothing but files that the record's
// entries name (a folder that is gone holds nothing). Another installation inside it or
// a file or folder of the user's makes it false: an overwrite is then refused before a
// single file is deleted.
bool FolderHoldsOnlyRecordedFiles(int32_t recordIndex);
