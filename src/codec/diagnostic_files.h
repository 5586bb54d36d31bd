// The codec's three diagnostic files, written into the current folder while blocks are
// decoded (by the installer and by vq3kpack alike). The packer and the tests clear them
// by these names.
#pragma once

constexpr char kTraceFileName[] = "dekom.tmp";       // DecoderTrace, appended per block
constexpr char kCodeBookFileName[] = "kodetre.tmp";  // the code book of the last block
constexpr char kSummaryFileName[] = "kodetx.tmp";    // the summary after every block

constexpr const char* kDiagnosticFileNames[] = {kTraceFileName, kCodeBookFileName,
                                                kSummaryFileName};
