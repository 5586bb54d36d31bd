# The default payload in the host build (included from CMakeLists.txt after vq3kpack):
#   1. VQ3K.EXE, the stand-in compiler executable, is compiled from product/vq3k/ with
#      mingw-w64, reproducibly (no time stamp in the PE header, symbols stripped);
#   2. vq3kpack packs product/manifest.txt (files from product/files/ and VQ3K.EXE), or
#      a maker's manifest and folders (VQ3K_MANIFEST, VQ3K_FILES), into
#      build/.../payload/: block0.bin .. block2.bin and payload_data.cpp;
#   3. vq3k_payload_data is built from that payload_data.cpp, so the unit tests see
#      the real payload. The cross build is configured with
#      -DVQ3K_PAYLOAD_SOURCE=<this build>/payload/payload_data.cpp.
# Target vq3k_payload: steps 1 and 2 alone (what the cross build needs of this one).

find_program(VQ3K_MINGW_GCC x86_64-w64-mingw32-gcc REQUIRED)

set(VQ3K_PRODUCT_DIR ${CMAKE_SOURCE_DIR}/product)
set(VQ3K_PRODUCT_BUILD_DIR ${CMAKE_BINARY_DIR}/product)
set(VQ3K_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload)
set(VQ3K_STANDIN_EXE ${VQ3K_PRODUCT_BUILD_DIR}/VQ3K.EXE)
set(VQ3K_GENERATED_PAYLOAD ${VQ3K_PAYLOAD_DIR}/payload_data.cpp)

# A maker's own payload: VQ3K_MANIFEST names a manifest anywhere and VQ3K_FILES the
# folders (a list) that hold its files, VQ3K.EXE included; the Makefile passes both on
# every configuration (MANIFEST=, FILES=), empty for the default product. The manifest
# and folders used are written to payload/origin.txt, from which the end-to-end
# driver's product listing is made.
set(VQ3K_MANIFEST "" CACHE FILEPATH "a maker's manifest; empty: product/manifest.txt")
set(VQ3K_FILES "" CACHE STRING "the folders of a maker's files, a list; with VQ3K_MANIFEST")
if(VQ3K_MANIFEST STREQUAL "")
  set(VQ3K_PAYLOAD_MANIFEST ${VQ3K_PRODUCT_DIR}/manifest.txt)
  set(VQ3K_PAYLOAD_FOLDERS ${VQ3K_PRODUCT_BUILD_DIR} ${VQ3K_PRODUCT_DIR}/files)
else()
  if(NOT EXISTS "${VQ3K_MANIFEST}" OR IS_DIRECTORY "${VQ3K_MANIFEST}")
    message(FATAL_ERROR "MANIFEST=${VQ3K_MANIFEST}: no such manifest file")
  endif()
  if(VQ3K_FILES STREQUAL "")
    get_filename_component(VQ3K_FILES "${VQ3K_MANIFEST}" DIRECTORY)
  endif()
  foreach(folder IN LISTS VQ3K_FILES)
    if(NOT IS_DIRECTORY "${folder}")
      message(FATAL_ERROR "FILES: ${folder} is not a folder")
    endif()
  endforeach()
  set(VQ3K_PAYLOAD_MANIFEST ${VQ3K_MANIFEST})
  set(VQ3K_PAYLOAD_FOLDERS ${VQ3K_FILES})
endif()
set(VQ3K_PACK_FROM)
set(VQ3K_PAYLOAD_INPUTS)
set(VQ3K_ORIGIN "manifest\t${VQ3K_PAYLOAD_MANIFEST}\n")
foreach(folder IN LISTS VQ3K_PAYLOAD_FOLDERS)
  list(APPEND VQ3K_PACK_FROM --from ${folder})
  string(APPEND VQ3K_ORIGIN "from\t${folder}\n")
  # The folder this build fills itself (the stand-in VQ3K.EXE, a dependency of its own)
  # is not globbed: its glob would differ after the first build and make CMake run again.
  if(folder STREQUAL VQ3K_PRODUCT_BUILD_DIR)
    continue()
  endif()
  file(GLOB folder_files CONFIGURE_DEPENDS "${folder}/*")
  list(APPEND VQ3K_PAYLOAD_INPUTS ${folder_files})
endforeach()
# origin.txt is rewritten only when its text changes (the pack depends on it); written
# as it stands, so that a path holding "${" or "@" stays what it is.
file(MAKE_DIRECTORY ${VQ3K_PAYLOAD_DIR})
file(WRITE ${VQ3K_PAYLOAD_DIR}/origin.txt.new "${VQ3K_ORIGIN}")
file(COPY_FILE ${VQ3K_PAYLOAD_DIR}/origin.txt.new ${VQ3K_PAYLOAD_DIR}/origin.txt ONLY_IF_DIFFERENT)
file(REMOVE ${VQ3K_PAYLOAD_DIR}/origin.txt.new)

add_custom_command(
  OUTPUT ${VQ3K_STANDIN_EXE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VQ3K_PRODUCT_BUILD_DIR}
  COMMAND ${VQ3K_MINGW_GCC} -std=c99 -O2 -Wall -Wextra -s -Wl,--no-insert-timestamp
          -I ${CMAKE_SOURCE_DIR}/src -o ${VQ3K_STANDIN_EXE}
          ${VQ3K_PRODUCT_DIR}/vq3k/vq3k_standin.c
  DEPENDS ${VQ3K_PRODUCT_DIR}/vq3k/vq3k_standin.c ${CMAKE_SOURCE_DIR}/src/format/folder_marker.h
  COMMENT "Compiling the stand-in VQ3K.EXE with mingw-w64"
  VERBATIM)

file(RELATIVE_PATH VQ3K_MANIFEST_SHOWN ${CMAKE_SOURCE_DIR} ${VQ3K_PAYLOAD_MANIFEST})
if(VQ3K_MANIFEST_SHOWN MATCHES "^\\.\\./")
  set(VQ3K_MANIFEST_SHOWN ${VQ3K_PAYLOAD_MANIFEST})
endif()
add_custom_command(
  OUTPUT ${VQ3K_GENERATED_PAYLOAD} ${VQ3K_PAYLOAD_DIR}/block0.bin ${VQ3K_PAYLOAD_DIR}/block1.bin
         ${VQ3K_PAYLOAD_DIR}/block2.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VQ3K_PAYLOAD_DIR}
  COMMAND vq3kpack pack --manifest ${VQ3K_PAYLOAD_MANIFEST} ${VQ3K_PACK_FROM} --out ${VQ3K_PAYLOAD_DIR}
  DEPENDS vq3kpack ${VQ3K_PAYLOAD_MANIFEST} ${VQ3K_PAYLOAD_INPUTS} ${VQ3K_STANDIN_EXE}
          ${VQ3K_PAYLOAD_DIR}/origin.txt
  COMMENT "Packing the payload that ${VQ3K_MANIFEST_SHOWN} lists"
  VERBATIM)
add_custom_target(vq3k_payload DEPENDS ${VQ3K_GENERATED_PAYLOAD})

# The payload table and blocks that the unit tests, the benchmarks and (through
# -DVQ3K_PAYLOAD_SOURCE) the cross build link.
add_library(vq3k_payload_data STATIC ${VQ3K_GENERATED_PAYLOAD})
target_include_directories(vq3k_payload_data PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_dependencies(vq3k_payload_data vq3k_payload)
