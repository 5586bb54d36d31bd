// The disk as the end-to-end tests see it from outside the installer: folders made and
// cleared, files read, compared and dated, and programs run with their output caught.
//
// Paths are texts in the driver's ANSI code page, as the installer's own are; the W
// forms take the Unicode name, which is the name on the Linux side (Wine stores it in
// UTF-8), for folders whose names the code page cannot spell.
#pragma once
#include <cstdint>
#include <string>

// Text converted between a code page (CP_ACP: the driver's own) and Unicode.
std::wstring Widen(const std::string& text, unsigned codePage = 0);
std::string Narrow(const std::wstring& text, unsigned codePage = 0);

std::string Join(const std::string& folder, const std::string& name);
std::wstring JoinW(const std::wstring& folder, const std::wstring& name);
bool Exists(const std::string& path);
bool ExistsW(const std::wstring& path);
bool IsFolder(const std::string& path);
bool IsFolderW(const std::wstring& path);
// Makes a folder and any missing levels above it.
bool MakeFolders(const std::string& path);
bool MakeFoldersW(const std::wstring& path);
// Removes a folder with everything in it; true when it is gone afterwards.
bool RemoveTree(const std::string& path);
bool RemoveTreeW(const std::wstring& path);
bool ReadWhole(const std::string& path, std::string* bytes);
bool ReadWholeW(const std::wstring& path, std::string* bytes);
bool WriteWhole(const std::string& path, const std::string& bytes);
// Number of entries in a folder, "." and ".." not counted.
int CountEntries(const std::string& path);
int CountEntriesW(const std::wstring& path);

// Last-modification time of a file as a local DOS date and time. False when the file
// cannot be opened.
bool FileDosTime(const std::string& path, uint16_t* dosDate, uint16_t* dosTime);

// Runs a console program in a folder and catches what it prints; its exit status, or
// -1 when it cannot be started or does not end in time.
int RunAndCapture(const std::string& exePath, const std::string& folder, std::string* output);
