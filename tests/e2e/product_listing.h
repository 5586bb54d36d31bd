// The product as the suite expects to find it installed: the files that the installer
// carries, as `vq3kpack list SETUP.EXE` reads them from the installer's own payload
// (block, name, date, size a line), each paired with its original in the folders the
// payload was packed from, to compare the installed bytes with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One file of the product as the installer should install it.
struct ProductFile {
  std::string name;        // as installed, relative to the installation folder
  uint16_t dosDate;        // the stored date
  std::string source;      // the original file, to compare with
};

// Reads the output of `vq3kpack list` for one installer and finds each file's original
// in the first of sourceFolders that holds a file of its name. False, with *problem
// saying which line or file, when a line cannot be read, a file has no original, or
// nothing is listed.
bool LoadProductListing(const std::string& listingPath, const std::vector<std::string>& sourceFolders,
                        std::vector<ProductFile>* files, std::string* problem);
