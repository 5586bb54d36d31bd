# The installer's core, one list for the host, Windows and fuzz builds:
# vq3k_core_sources(OUT PLATFORM) sets OUT to every .cpp file in the folders of src/
# but the program entry (src/ui/main_win32.cpp) and the C++ library's error hooks
# (src/platform/vcl/library_errors_win32.cpp), both linked by vq3k-setup.exe alone, for
# PLATFORM win32 (files ending in _win32) or posix (files ending in _posix or
# _headless: the host backends, the runtime layer's fault injection among them).
# A new file in a folder of src/ needs no edit here.
#
# Test builds replace the two allocations (files matching VQ3K_ALLOCATION_SOURCES) with
# tests/unit/support/allocation_seams.cpp, so that a test can fail or track them; the
# installer's programs take the list whole and carry no such seam.
set(VQ3K_ALLOCATION_SOURCES "/src/(state/raw_allocate|codec/output_allocate)\\.cpp$")
set(VQ3K_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(VQ3K_SOURCE_ROOT "${VQ3K_SOURCE_ROOT}" ABSOLUTE)

function(vq3k_core_sources out platform)
  file(GLOB sources CONFIGURE_DEPENDS
    ${VQ3K_SOURCE_ROOT}/src/*/*.cpp ${VQ3K_SOURCE_ROOT}/src/platform/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/(ui/main|platform/vcl/library_errors)_win32\\.cpp$")
  if(platform STREQUAL "win32")
    list(FILTER sources EXCLUDE REGEX "_(posix|headless)\\.cpp$")
  elseif(platform STREQUAL "posix")
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  else()
    message(FATAL_ERROR "vq3k_core_sources: no platform ${platform} (win32 or posix)")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
