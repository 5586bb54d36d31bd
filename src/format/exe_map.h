// The map of the installer's files: the built exe, its payload, what the payload decodes
// to, what an installation leaves, and the list file beside them; each part names the
// header that states it and holds its one writer and one reader. Nothing is declared
// here: a reader starts from this page and follows the names.
//
// vq3k-setup.exe, a PE image (x86-64, built by mingw-w64, reproducible: no time stamps)
//   "MZ" DOS header; at 0x3C the offset of "PE\0\0", the COFF header and the section
//   table (tools/pack/container/pe_sections.h reads them back)
//   .text .data .rdata      the stub: the installer's code and constant data (the
//                           banner JPEG is among .rdata, ui/banner.h)
//   .vq3kpay                the payload section, below (payload_directory.h)
//   .pdata .xdata           unwind tables
//   .bss                    the run's buffers, no bytes in the file
//   .idata                  imports: Windows' own DLLs only
//   .rsrc                   icon, manifest, version (src/ui/resources)
//   .reloc
//
// The payload section .vq3kpay                                     payload_directory.h
//   offset 0    "VQ3KPAY1", block count (3), each block's streamLength, little-endian
//               (little_endian.h)
//   then the three PayloadBlocks back to back; payloadBlocks (payload/payload_blocks.h)
//   is read out of this directory when the generated source is compiled, and vq3kpack
//   reads a built exe's section with the same reader
//
// One PayloadBlock (also the whole of a block file blockN.bin)        payload_block.h
//   offset 0    1 byte    guard 0
//   offset 1    4 bytes   BlockChecksum of the stream, little-endian  block_checksum.h
//   offset 5    n bytes   the compressed stream
//
// The compressed stream                   codec/decode_block.cpp (the format in words)
//   32 bits     the OutputChecksum of the decoded bytes, most significant byte first
//                                                                     output_checksum.h
//   then the output length, the code-length tables and the symbols, bits most
//   significant first; numbers and tables                              stream_format.h
//   the NumberCode and the length nibble                               small_codes.h
//   the one bit writer (packer and tests)                              stream_bit_writer.h
//
// The decoded bytes: a BlockArchive                                   block_archive.h
//   header text of entries "name date size " (each name by the file-name rule,
//   file_name.h; each date a DOS date, dos_date.h), the end mark '<', then the bodies
//
// An installed file: the entry's body, dated with its DOS date at 03:21 (dos_date.h);
// the compiler executable VQ3K.EXE has its FolderMarker overwritten with the
// installation folder, and that stamped MarkerArea is the proof of the installation
//                                                                     folder_marker.h
//
// Beside them, in TEMP: the installation list                         list_container.h
//   _VQ3KFLI.TMP    the list text scrambled, then the BlockChecksum of the plain text,
//                   little-endian; _VQ3KFLI.LCK its lock; _VQ3KFLI.<pid>-<try>.NEW a
//                   save's scratch file
//   the list text: record lines, one installation each, their entries the BlockArchive
//   entries of the installed blocks                                   record_line.h
//
// Texts of names and folders: which bytes are printable ASCII, letters in either case
//                                                                     ascii_text.h
#pragma once
