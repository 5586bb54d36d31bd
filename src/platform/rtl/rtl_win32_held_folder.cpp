// Win32 backend of the held folder (rtl.h): a folder opened level by level without
// following a reparse point and held without delete sharing, files inside it opened by
// their name in it and proved by their final path, deletions through the checked
// handle, and the elevated run's question of what its limited twin could do.
//
// Files inside are opened by the held folder's final path ("\\?\C:\...\name"), not by
// the text the caller gave: while every level is held no Windows program can rename or
// replace one, and the final path of each opened file must be the held folder's and the
// name, so that a link (Wine shows a Unix symbolic link to a file as a plain file and
// opens through it), a short name of another file or a folder swapped by a program that
// share modes do not bind is refused before anything is read, written or deleted.
#include <windows.h>
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <cwchar>

#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_retry.h"

namespace {

// The longest wide path this backend builds: a final path, a separator and a name.
constexpr int kWidePathChars = 1100;
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr int kLongPrefixChars = 4;

// How a failed call went, as the retry reads it.
RtlTry TryOfError(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return RtlTry::Held;
    case ERROR_ACCESS_DENIED: return RtlTry::Denied;
    default: return RtlTry::Failed;
  }
}

bool NotFound(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// text (code page cp) into out, zero-terminated; the number of characters, or -1 when it
// does not convert exactly or does not fit.
int Widen(UINT cp, const char* text, wchar_t* out, int size) {
  const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text, -1, out, size);
  return n > 0 ? n - 1 : -1;
}

// The held folder's final path with the long-path prefix, then a separator and name
// (ANSI) when name is given. false when it does not convert or fit.
bool HeldPath(const RtlHeldFolder& held, const char* name, wchar_t* out) {
  std::memcpy(out, kLongPrefix, sizeof kLongPrefix);
  const int n = Widen(CP_UTF8, held.finalPath, out + kLongPrefixChars,
                      kWidePathChars - kLongPrefixChars);
  if (n < 0) return false;
  if (!name) return true;
  wchar_t* end = out + kLongPrefixChars + n;
  *end++ = L'\\';
  return Widen(CP_ACP, name, end, static_cast<int>(out + kWidePathChars - end)) > 0;
}

// The final path of an open handle in UTF-8 without the long-path prefix.
bool FinalPathOf(HANDLE handle, char* out, uint32_t size) {
  wchar_t wide[kWidePathChars];
  const DWORD n = GetFinalPathNameByHandleW(handle, wide, kWidePathChars,
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= static_cast<DWORD>(kWidePathChars)) return false;
  const wchar_t* start = std::wcsncmp(wide, kLongPrefix, kLongPrefixChars) == 0
                             ? wide + kLongPrefixChars : wide;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, start, -1, out, static_cast<int>(size),
                                        nullptr, nullptr);
  return bytes > 0;
}

// Whether the handle opened at path is a plain file with one name whose final path is
// path itself: not a reparse point, a folder, a hard link, nor a file reached through a
// link or another name.
bool IsPlainFileAt(HANDLE handle, const wchar_t* path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
      info.nNumberOfLinks != 1)
    return false;
  wchar_t final[kWidePathChars];
  const DWORD n = GetFinalPathNameByHandleW(handle, final, kWidePathChars,
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  return n > 0 && n < static_cast<DWORD>(kWidePathChars) &&
         CompareStringOrdinal(final, -1, path, -1, TRUE) == CSTR_EQUAL;
}

// Opens a level of a held folder on the level itself, never on a link's target;
// INVALID_HANDLE_VALUE with the last error set when it fails. The access asked grows
// with what the hold may do there.
HANDLE OpenLevel(const wchar_t* path, DWORD access) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  RtlRetryWhileHeld([&] {
    handle = CreateFileW(path, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Access denied is final here: a hold does not wait for rights.
    if (handle != INVALID_HANDLE_VALUE) return RtlTry::Done;
    const RtlTry t = TryOfError(GetLastError());
    return t == RtlTry::Denied ? RtlTry::Failed : t;
  });
  return handle;
}

// kRtlHeld for an open level that is a folder and no reparse point, else why it is not:
// a reparse point; the folder itself a file; a file above it, which cannot be made a
// level (create) or leaves the folder missing.
int LevelFault(HANDLE handle, bool last, bool create) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return kRtlHoldFailed;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return kRtlHoldLink;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kRtlHeld;
  if (last) return kRtlHoldNotFolder;
  return create ? kRtlHoldFailed : kRtlHoldMissing;
}

// Whether the held level path[0, end) is the entry of that name in its folder and no
// link: its folder's listing shows no reparse point there (looked at when listed), and
// its final path is its folder's final path and one name more. Wine opens a Unix
// symbolic link to a folder as the folder it leads to and shows no reparse point on the
// handle; the listing and the final path show it. A level the hold made itself is not
// looked up in the listing: its folder, made and held by the hold as well, shares no
// deletion with the lookup; a link put in its place would lead elsewhere, which the
// final path shows.
bool IsEntryOfParent(HANDLE level, wchar_t* path, int end, bool listed) {
  const wchar_t kept = path[end];
  if (listed) {
    WIN32_FIND_DATAW entry;
    path[end] = L'\0';
    HANDLE find = FindFirstFileW(path, &entry);
    path[end] = kept;
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;
  }
  wchar_t final[kWidePathChars];
  const DWORD n = GetFinalPathNameByHandleW(level, final, kWidePathChars,
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= static_cast<DWORD>(kWidePathChars)) return false;
  // The level's folder: the text before the level's last separator, resolved.
  int cut = end - 1;
  while (path[cut] != L'\\') --cut;
  const int rootCut = kLongPrefixChars + 2;   // "\\?\X:" keeps its separator
  const wchar_t keptAtCut = path[cut + 1];
  if (cut == rootCut) path[cut + 1] = L'\0'; else path[cut] = L'\0';
  HANDLE parent = CreateFileW(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (cut == rootCut) path[cut + 1] = keptAtCut; else path[cut] = L'\\';
  if (parent == INVALID_HANDLE_VALUE) return false;
  wchar_t parentFinal[kWidePathChars];
  DWORD p = GetFinalPathNameByHandleW(parent, parentFinal, kWidePathChars,
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(parent);
  if (p == 0 || p >= static_cast<DWORD>(kWidePathChars)) return false;
  if (parentFinal[p - 1] == L'\\') --p;
  return n > p + 1 && final[p] == L'\\' && std::wcschr(final + p + 1, L'\\') == nullptr &&
         CompareStringOrdinal(final, static_cast<int>(p), parentFinal, static_cast<int>(p), TRUE) ==
             CSTR_EQUAL;
}

// Opens a level that may be deleted later (a level the hold made, the folder itself):
// with the right to delete where it is granted, else without.
HANDLE OpenDeletableLevel(const wchar_t* path, DWORD access) {
  HANDLE handle = OpenLevel(path, access | DELETE);
  if (handle == INVALID_HANDLE_VALUE && !NotFound(GetLastError())) handle = OpenLevel(path, access);
  return handle;
}

bool DeleteByHandle(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

void CloseLevels(RtlHeldFolder* held, uint32_t from) {
  while (held->levelCount > from) {
    --held->levelCount;
    CloseHandle(reinterpret_cast<HANDLE>(held->levels[held->levelCount]));
  }
}

// Deletes the levels from the innermost one down to firstCreated, closing each. A file
// deleted a moment ago that a scanner still holds stays in its folder until the scanner
// lets go, so a folder that is not yet empty is tried again as a held one is.
bool RemoveLevelsDownTo(RtlHeldFolder* held, uint32_t firstCreated) {
  bool removed = true;
  while (held->levelCount > firstCreated) {
    HANDLE handle = reinterpret_cast<HANDLE>(held->levels[--held->levelCount]);
    const RtlTry t = RtlRetryWhileHeld([&] {
      if (DeleteByHandle(handle)) return RtlTry::Done;
      const DWORD error = GetLastError();
      return error == ERROR_DIR_NOT_EMPTY ? RtlTry::Held : TryOfError(error);
    });
    if (t != RtlTry::Done) removed = false;
    CloseHandle(handle);
  }
  return removed;
}

int FailHold(RtlHeldFolder* held, int result) {
  RemoveLevelsDownTo(held, held->firstCreated);
  CloseLevels(held, 0);
  return result;
}

}  // namespace

int RtlHoldFolder(const char* path, bool create, RtlHeldFolder* held) {
  *held = RtlHeldFolder{};
  held->firstCreated = kRtlMaxHeldLevels;
  const size_t textLength = path ? std::strlen(path) : 0;
  if (textLength == 0 || textLength >= kRtlHeldTextBytes) return kRtlHoldFailed;
  std::memcpy(held->text, path, textLength + 1);

  // "\\?\" and the path, each '/' a '\', no separator at the end.
  wchar_t wide[kWidePathChars];
  std::memcpy(wide, kLongPrefix, sizeof kLongPrefix);
  int n = Widen(CP_ACP, path, wide + kLongPrefixChars, kWidePathChars - kLongPrefixChars);
  if (n < 3 || wide[kLongPrefixChars + 1] != L':') return kRtlHoldFailed;
  n += kLongPrefixChars;
  for (int i = kLongPrefixChars; i < n; ++i)
    if (wide[i] == L'/') wide[i] = L'\\';
  while (n > kLongPrefixChars + 3 && wide[n - 1] == L'\\') wide[--n] = L'\0';

  // Level by level: the drive's root ("\\?\X:\", cut after its separator), then the
  // text up to each further separator, then the whole.
  const int rootEnd = kLongPrefixChars + 3;
  for (int end = rootEnd; end <= n; ++end) {
    if (end > rootEnd && end < n && wide[end] != L'\\') continue;
    const wchar_t kept = wide[end];
    wide[end] = L'\0';
    const bool last = end == n;
    const DWORD access = last ? FILE_LIST_DIRECTORY | READ_CONTROL : 0;
    const bool made = held->levelCount >= held->firstCreated;
    HANDLE handle = last || made ? OpenDeletableLevel(wide, access) : OpenLevel(wide, access);
    if (handle == INVALID_HANDLE_VALUE && NotFound(GetLastError()) && create && end > rootEnd) {
      if (!CreateDirectoryW(wide, nullptr)) {
        const DWORD error = GetLastError();
        wide[end] = kept;
        return FailHold(held, error == ERROR_ACCESS_DENIED ? kRtlHoldDenied : kRtlHoldFailed);
      }
      if (held->firstCreated > held->levelCount) held->firstCreated = held->levelCount;
      handle = OpenDeletableLevel(wide, access);
    }
    wide[end] = kept;
    if (handle == INVALID_HANDLE_VALUE)
      return FailHold(held, NotFound(GetLastError()) ? kRtlHoldMissing : kRtlHoldFailed);
    if (held->levelCount == kRtlMaxHeldLevels) {
      CloseHandle(handle);
      return FailHold(held, kRtlHoldFailed);
    }
    held->levels[held->levelCount++] = reinterpret_cast<intptr_t>(handle);
    int fault = LevelFault(handle, last, create);
    const bool madeHere = held->firstCreated < held->levelCount;
    if (fault == kRtlHeld && end > rootEnd && !IsEntryOfParent(handle, wide, end, !madeHere))
      fault = kRtlHoldLink;
    if (fault != kRtlHeld) return FailHold(held, fault);
  }
  if (held->firstCreated > held->levelCount) held->firstCreated = held->levelCount;
  HANDLE folder = reinterpret_cast<HANDLE>(held->levels[held->levelCount - 1]);
  if (!FinalPathOf(folder, held->finalPath, kRtlFinalPathBytes)) return FailHold(held, kRtlHoldFailed);
  return kRtlHeld;
}

void RtlReleaseFolder(RtlHeldFolder* held) {
  CloseLevels(held, 0);
}

int RtlRemoveHeldFolder(RtlHeldFolder* held) {
  if (held->levelCount == 0) return -1;
  const bool removed = RemoveLevelsDownTo(held, held->levelCount - 1);
  CloseLevels(held, 0);
  return removed ? 0 : -1;
}

int RtlRemoveCreatedLevels(RtlHeldFolder* held) {
  const bool removed = RemoveLevelsDownTo(held, held->firstCreated);
  CloseLevels(held, 0);
  return removed ? 0 : -1;
}

FILE* RtlOpenInFolder(const RtlHeldFolder& held, const char* name, const char* mode) {
  wchar_t path[kWidePathChars];
  if (held.levelCount == 0 || !name || !mode || !HeldPath(held, name, path)) return nullptr;
  const bool read = mode[0] == 'r';
  const bool createNew = std::strchr(mode, 'x') != nullptr;
  HANDLE handle = INVALID_HANDLE_VALUE;
  RtlRetryWhileHeld([&] {
    const DWORD access = (read ? GENERIC_READ : GENERIC_WRITE) | FILE_READ_ATTRIBUTES;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    // A file that is there is opened as it is; a new one only where nothing stands, not
    // even a link that leads nowhere.
    // A reader shares the file as the C runtime's fopen does; a writer lets others read.
    const DWORD share = read ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    handle = CreateFileW(path, access, share, nullptr, createNew ? CREATE_NEW : OPEN_EXISTING,
                         flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE && !read && !createNew && NotFound(GetLastError()))
      handle = CreateFileW(path, access, share, nullptr, CREATE_NEW, flags, nullptr);
    return handle != INVALID_HANDLE_VALUE ? RtlTry::Done : TryOfError(GetLastError());
  });
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsPlainFileAt(handle, path) || (!read && !createNew && !SetEndOfFile(handle))) {
    CloseHandle(handle);
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                         read ? _O_RDONLY | _O_BINARY : _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, read ? "rb" : "wb");
  if (!file) _close(descriptor);
  return file;
}

namespace {

// Whether the open file still has the stamp's length and local DOS date word.
bool MatchesStamp(HANDLE handle, const RtlFileStamp& stamp) {
  LARGE_INTEGER size;
  FILETIME written, local;
  WORD date, time;
  return GetFileSizeEx(handle, &size) && size.QuadPart == stamp.size &&
         GetFileTime(handle, nullptr, nullptr, &written) &&
         FileTimeToLocalFileTime(&written, &local) && FileTimeToDosDateTime(&local, &date, &time) &&
         date == stamp.dosDate;
}

}  // namespace

int RtlDeleteInFolder(const RtlHeldFolder& held, const char* name, const RtlFileStamp* stamp) {
  wchar_t path[kWidePathChars];
  if (held.levelCount == 0 || !name || !HeldPath(held, name, path)) return -1;
  int result = -1;
  RtlRetryWhileHeld([&] {
    // No write sharing: the file cannot change between the look at it and its deletion.
    HANDLE handle = CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      result = NotFound(error) ? kRtlNoSuchFile : -1;
      return TryOfError(error);
    }
    RtlTry t = RtlTry::Failed;
    if (!IsPlainFileAt(handle, path)) {
      result = -1;
    } else if (stamp && !MatchesStamp(handle, *stamp)) {
      result = kRtlFileChanged;
    } else if (DeleteByHandle(handle)) {
      result = 0;
      t = RtlTry::Done;
    } else {
      result = -1;
      t = TryOfError(GetLastError());
    }
    CloseHandle(handle);
    return t;
  });
  return result;
}

bool RtlExistsInFolder(const RtlHeldFolder& held, const char* name) {
  wchar_t path[kWidePathChars];
  return held.levelCount > 0 && name && HeldPath(held, name, path) &&
         GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int RtlForEachEntryInFolder(const RtlHeldFolder& held, RtlFolderVisitor visit, void* context) {
  if (held.levelCount == 0) return -1;
  HANDLE folder = reinterpret_cast<HANDLE>(held.levels[held.levelCount - 1]);
  // The listing of the held folder itself, read through its handle.
  alignas(8) static unsigned char buffer[16384];
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(folder, kind, buffer, sizeof buffer))
      return GetLastError() == ERROR_NO_MORE_FILES ? 0 : -1;
    kind = FileIdBothDirectoryInfo;
    for (size_t at = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
      const int chars = static_cast<int>(entry->FileNameLength / sizeof(wchar_t));
      const bool dots = (chars == 1 && entry->FileName[0] == L'.') ||
                        (chars == 2 && entry->FileName[0] == L'.' && entry->FileName[1] == L'.');
      if (!dots) {
        char name[MAX_PATH * 2 + 1];
        BOOL lossy = FALSE;
        const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, entry->FileName,
                                              chars, name, sizeof name - 1, nullptr, &lossy);
        if (bytes <= 0 || lossy) {
          name[0] = '?';
          name[1] = '\0';
        } else {
          name[bytes] = '\0';
        }
        if (!visit(name, context)) return 0;
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
}

namespace {

// The limited twin of an elevated run's token, as an identification token for
// AccessCheck; nullptr when the run is not elevated (or has no twin). Read once.
HANDLE LimitedTwin(bool* elevated) {
  static bool read = false;
  static bool full = false;
  static HANDLE twin = nullptr;
  if (!read) {
    read = true;
    HANDLE token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      TOKEN_ELEVATION_TYPE type;
      TOKEN_LINKED_TOKEN linked;
      DWORD n;
      if (GetTokenInformation(token, TokenElevationType, &type, sizeof type, &n) &&
          type == TokenElevationTypeFull) {
        full = true;
        if (GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &n)) {
          if (!DuplicateToken(linked.LinkedToken, SecurityIdentification, &twin)) twin = nullptr;
          CloseHandle(linked.LinkedToken);
        }
      }
      CloseHandle(token);
    }
  }
  *elevated = full;
  return twin;
}

bool Grants(HANDLE token, PSECURITY_DESCRIPTOR descriptor, DWORD access) {
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  PRIVILEGE_SET privileges;
  DWORD privilegesLength = sizeof privileges;
  DWORD granted = 0;
  BOOL status = FALSE;
  return AccessCheck(descriptor, token, access, &mapping, &privileges, &privilegesLength,
                     &granted, &status) && status;
}

// Whether sid is Administrators, SYSTEM or TrustedInstaller.
bool IsSystemOwner(PSID sid) {
  if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid))
    return true;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID installer = nullptr;
  if (!AllocateAndInitializeSid(&nt, 6, SECURITY_SERVICE_ID_BASE_RID, 956008885, 3418522649,
                                1831038044, 1853292631, 2271478464, 0, 0, &installer))
    return false;
  const bool same = EqualSid(sid, installer);
  FreeSid(installer);
  return same;
}

}  // namespace

int RtlTrustOfFile(const RtlHeldFolder& held, const char* name, RtlFileTrust* trust) {
  *trust = RtlFileTrust{};
  HANDLE twin = LimitedTwin(&trust->elevated);
  if (!trust->elevated) return 0;
  wchar_t path[kWidePathChars];
  if (!twin || held.levelCount == 0 || !name || !HeldPath(held, name, path)) return -1;
  HANDLE file = CreateFileW(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PSECURITY_DESCRIPTOR folderDescriptor = nullptr;
  int result = -1;
  if (IsPlainFileAt(file, path) &&
      GetSecurityInfo(file, SE_FILE_OBJECT, parts, &owner, nullptr, nullptr, nullptr,
                      &descriptor) == ERROR_SUCCESS) {
    trust->ownedBySystem = owner && IsSystemOwner(owner);
    trust->userMayWrite = Grants(twin, descriptor, FILE_WRITE_DATA);
    trust->userMayDelete = Grants(twin, descriptor, DELETE);
    HANDLE folder = reinterpret_cast<HANDLE>(held.levels[held.levelCount - 1]);
    if (!trust->userMayDelete &&
        GetSecurityInfo(folder, SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr, nullptr,
                        &folderDescriptor) == ERROR_SUCCESS)
      trust->userMayDelete = Grants(twin, folderDescriptor, FILE_DELETE_CHILD);
    result = 0;
  }
  if (descriptor) LocalFree(descriptor);
  if (folderDescriptor) LocalFree(folderDescriptor);
  CloseHandle(file);
  return result;
}

int RtlFinalFolderPath(const char* path, char* out, uint32_t size) {
  wchar_t wide[kWidePathChars];
  if (!path || Widen(CP_ACP, path, wide, kWidePathChars) <= 0) return -1;
  HANDLE handle = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const bool done = FinalPathOf(handle, out, size);
  CloseHandle(handle);
  return done ? 0 : -1;
}
