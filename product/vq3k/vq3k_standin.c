/* VQ3K.EXE, the stand-in for the compiler executable of the default payload.
 *
 * It compiles nothing. It carries the installer's FolderMarker at the start of a
 * 250-byte MarkerArea (the marker, then zero bytes); when the installer writes this file
 * it overwrites the area with the installation folder. Run, the program prints the
 * product text and the folder it finds there, so an installed copy shows that the
 * stamping worked.
 *
 * The marker must stand in the image exactly once, so the program never spells it a
 * second time: it recognises an unstamped area by comparing it with the marker's bytes
 * held in reverse order. */
#include <stdio.h>
#include <string.h>

#include "format/folder_marker.h"

/* Written by the installer; volatile so that the compiler reads what is in the file
 * rather than what it was initialised with. */
volatile char markerArea[VQ3K_MARKER_AREA_BYTES] = VQ3K_FOLDER_MARKER;

static const char kMarkerReversed[VQ3K_FOLDER_MARKER_BYTES + 1] = "@@EMOHK3QV@@";

static int IsUnstamped(const char* area) {
  int k;
  for (k = 0; k < VQ3K_FOLDER_MARKER_BYTES; ++k)
    if (area[k] != kMarkerReversed[VQ3K_FOLDER_MARKER_BYTES - 1 - k]) return 0;
  return 1;
}

int main(void) {
  char folder[VQ3K_MARKER_AREA_BYTES + 1];
  int k;
  for (k = 0; k < VQ3K_MARKER_AREA_BYTES; ++k) folder[k] = markerArea[k];
  folder[VQ3K_MARKER_AREA_BYTES] = 0;

  printf("VQ3K LITE 1.6B\n");
  if (IsUnstamped(folder))
    printf("Installation folder: none (this copy was not written by the installer)\n");
  else
    printf("Installation folder: %s\n", folder);
  printf("This VQ3K.EXE is a stand-in for the compiler: it compiles nothing.\n"
         "See README.TXT in the installation folder.\n");
  return 0;
}
