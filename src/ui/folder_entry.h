// Folder entry on the folder screen: taking Edit1's text over into chosenFolder, the
// syntactic check of a folder text, and browsing with the file-open dialog, whose
// accepted file name is turned back into a folder.
#pragma once
#include "platform/vcl/vcl_text.h"

// Copies Edit1's text into chosenFolder when it fits its 249 characters; a longer text
// is never cut: chosenFolder stays as it was and the result is false.
bool TakeOverFolderText();

// Checks chosenFolder in place: one trailing slash or backslash is removed first; then
// the text must be a folder of the folder rule (state/folder_rule.h): absolute with a
// drive letter, in its full form, without characters Windows forbids, not a system
// folder. A folder that breaks it is refused before anything is written.
bool IsAcceptableFolder();

// Why the folder screen refuses Edit1's text, checked as Next checks it (its length,
// the folder rule, Windows' limits for the payload's longest name, the drive): the line
// shown under the refusal; empty when the folder is accepted. chosenFolder is then the
// folder as IsAcceptableFolder leaves it.
VclText FolderRefusalReason();

// Why an existing folder that no record names cannot take a new installation: the line
// naming its first entry ("The folder is not empty: it holds NAME"); empty when the
// folder is missing or empty. Finish checks it again on the held folder.
VclText NonEmptyFolderReason();

// Removes the last path component of a file name when it repeats the one before it
// (letters compared regardless of case): C:\Tools\VQ3K\vq3k gives C:\Tools\VQ3K.
VclText DeriveFolderFromFileName(const VclText& fileName);

// Browse (Button5 on the folder screen): the dialog starts in Edit1's folder with the
// file name "VQ3K"; an accepted name puts its folder into Edit1 (TakeDialogFileName,
// run by the dialog's can-close handler); a cancel changes nothing.
void Browse();
void TakeDialogFileName();
