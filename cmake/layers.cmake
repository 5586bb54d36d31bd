# The installer's and the packer's layers as build targets, for the host, Windows, fuzz
# and coverage builds.
#
# Which layer may use which has one home, the table cmake/layers.txt: read here, where
# one loop makes each row's library from the sources of its folder, linking the
# libraries of the folders it may use; and by scripts/include-graph.py (run by every
# build, target vq3k_layer_check), which fails the build on an include against it or on
# the copy of it in docs/architecture.md differing.
#
# Each layer is a static library (vq3k_layer_state, vq3k_layer_codec, ...,
# vq3kpack_container) that links only the layers beneath it, so a call across the
# direction has no library to come from. A build makes the layers once per flavour,
# told apart by a suffix: the products' (none), the unit tests' (_san, sanitized; _cov in
# the coverage build) and the fuzz targets' (_fuzz). The ui layer is module Basis: the
# exe's WinMain and start-up hooks are not part of it.
#
# Two things each program chooses for itself, by linking exactly one target of each
# (object libraries, so their definitions never depend on the order of the link):
#   the runtime backend   vq3k_rtl (win32 or posix: the products and benchmarks) or
#                         vq3k_rtl_hooked (posix with fault injection, the scripted clock
#                         and lead bytes: test builds only)
#   the two allocations   vq3k_allocate (RawAllocate, AllocateOutput) or a test's seams
#                         (tests/unit/support/allocation_seams.cpp)
# The layers above rtl compile against its header alone (vq3k_rtl_api).
set(VQ3K_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(VQ3K_SOURCE_ROOT "${VQ3K_SOURCE_ROOT}" ABSOLUTE)
set(VQ3K_SRC ${VQ3K_SOURCE_ROOT}/src)

# The layers' table: VQ3K_LAYER_LINKS_<library> is the list of libraries (without a
# suffix) that the library of a folder links, those of the folders it may include.
set(VQ3K_LAYER_TABLE ${VQ3K_SOURCE_ROOT}/cmake/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VQ3K_LAYER_TABLE})
file(STRINGS ${VQ3K_LAYER_TABLE} VQ3K_LAYER_ROWS REGEX "^[^#].*[|]")
foreach(row ${VQ3K_LAYER_ROWS})
  if(NOT row MATCHES "^([^|]*)[|]([^|]*)[|]([^|]*)[|]([^|]*)$")
    message(FATAL_ERROR "cmake/layers.txt: four fields separated by | expected: ${row}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" folder)
  string(STRIP "${CMAKE_MATCH_3}" library)
  string(STRIP "${CMAKE_MATCH_4}" uses)
  string(REGEX REPLACE "[ \t]+" ";" uses "${uses}")
  set(VQ3K_LIBRARY_OF_${folder} ${library})
  set(VQ3K_FOLDER_OF_${library} ${folder})
  set(VQ3K_USES_OF_${library} ${uses})
  list(APPEND VQ3K_LAYER_LIBRARIES ${library})
endforeach()
foreach(library ${VQ3K_LAYER_LIBRARIES})
  set(VQ3K_LAYER_LINKS_${library})
  foreach(folder ${VQ3K_USES_OF_${library}})
    if(NOT DEFINED VQ3K_LIBRARY_OF_${folder})
      message(FATAL_ERROR "cmake/layers.txt: ${library} uses ${folder}, which has no row")
    endif()
    if(NOT VQ3K_LIBRARY_OF_${folder} STREQUAL "-")
      list(APPEND VQ3K_LAYER_LINKS_${library} ${VQ3K_LIBRARY_OF_${folder}})
    endif()
  endforeach()
endforeach()

# Files in a layer's folder that are not the layer's: each program chooses or owns them.
# The allocations are a program's choice (above); the exe's WinMain, its process entry
# and the library's error hooks are the exe's own; the packer's entry point and its pack
# command are vq3kpack's (the unit tests run the other commands in-process).
set(VQ3K_ALLOCATE_SOURCES ${VQ3K_SRC}/state/raw_allocate.cpp ${VQ3K_SRC}/codec/output_allocate.cpp)
set(VQ3K_PACK_ENTRY_SOURCES ${VQ3K_SOURCE_ROOT}/tools/pack/cli/main.cpp
    ${VQ3K_SOURCE_ROOT}/tools/pack/cli/pack_command.cpp)
set(VQ3K_PROGRAM_SOURCES ${VQ3K_ALLOCATE_SOURCES} ${VQ3K_PACK_ENTRY_SOURCES}
    ${VQ3K_SRC}/ui/main_win32.cpp ${VQ3K_SRC}/ui/entry_win32.cpp
    ${VQ3K_SRC}/platform/vcl/library_errors_win32.cpp)

# The sources of one layer's folder for a backend (win32 or headless): every .cpp file
# in it but the programs' own; a file ending in _win32.cpp or _headless.cpp belongs to
# that backend's build alone.
function(vq3k_layer_sources out folder backend)
  file(GLOB sources CONFIGURE_DEPENDS ${VQ3K_SOURCE_ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    if(source IN_LIST VQ3K_PROGRAM_SOURCES)
      list(REMOVE_ITEM sources ${source})
    elseif(source MATCHES "_(win32|headless)[.]cpp$" AND NOT CMAKE_MATCH_1 STREQUAL backend)
      list(REMOVE_ITEM sources ${source})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The runtime's backends (its folder has no library: each program links one of them).
set(VQ3K_RTL_POSIX_SOURCES ${VQ3K_SRC}/platform/rtl/rtl_posix.cpp
    ${VQ3K_SRC}/platform/rtl/rtl_posix_held_folder.cpp ${VQ3K_SRC}/platform/rtl/rtl_exit.cpp)
set(VQ3K_RTL_HOOKED_SOURCES ${VQ3K_RTL_POSIX_SOURCES} ${VQ3K_SRC}/platform/rtl/rtl_faults_posix.cpp)
set(VQ3K_RTL_WIN32_SOURCES ${VQ3K_SRC}/platform/rtl/rtl_win32.cpp
    ${VQ3K_SRC}/platform/rtl/rtl_win32_held_folder.cpp ${VQ3K_SRC}/platform/rtl/rtl_exit.cpp)
# Compiles rtl_posix.cpp with its calls into the fault injection (rtl_faults.h).
set(VQ3K_RTL_HOOKS_DEFINITION VQ3K_RTL_FAULT_HOOKS=1)

# The include graph against the allowed edges, before any layer compiles: a wrong
# include, or docs/architecture.md's copy of the table differing from it, fails the build
# (scripts/include-graph.py; also the test step `layers`).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE VQ3K_LAYERED_FILES CONFIGURE_DEPENDS
     ${VQ3K_SOURCE_ROOT}/src/*.h ${VQ3K_SOURCE_ROOT}/src/*.cpp
     ${VQ3K_SOURCE_ROOT}/tools/*.h ${VQ3K_SOURCE_ROOT}/tools/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
  COMMAND ${Python3_EXECUTABLE} ${VQ3K_SOURCE_ROOT}/scripts/include-graph.py --quiet ${VQ3K_SOURCE_ROOT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
  DEPENDS ${VQ3K_SOURCE_ROOT}/scripts/include-graph.py ${VQ3K_LAYER_TABLE} ${VQ3K_LAYERED_FILES}
          ${VQ3K_SOURCE_ROOT}/docs/architecture.md
  COMMENT "Checking the includes between the layers and the documents' table of them"
  VERBATIM)
add_custom_target(vq3k_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

add_library(vq3k_rtl_api INTERFACE)
target_include_directories(vq3k_rtl_api INTERFACE ${VQ3K_SRC})

# vq3k_add_layers(SUFFIX BACKEND win32|headless [PACKER] [USES target...]
#                 [COMPILE option...] [EXCLUDE_FROM_ALL]): every layer's library of the
# table, in one loop, their names ending in SUFFIX: the sources of its folder
# (vq3k_layer_sources, for the toolkit's BACKEND) and links to the libraries of the
# folders it may use. The packer's folders (tools/) only with PACKER. USES (an interface
# target of options, such as the sanitizers) goes to every layer and whatever links
# one; COMPILE to the layers' own files only. EXCLUDE_FROM_ALL builds only the layers
# that a program of the build links.
#
# What a layer needs beyond its folder and the table is stated after the loop: the
# toolkit decodes the banner with the system's image codec (VQ3K_IMAGE_LIBRARIES), the
# wizard carries the banner (VQ3K_BANNER_SOURCE), the packer's parts include each
# other's headers by their bare names and its command line keeps the progress moving
# with a thread.
function(vq3k_add_layers suffix)
  cmake_parse_arguments(L "PACKER;EXCLUDE_FROM_ALL" "BACKEND" "USES;COMPILE" ${ARGN})
  if(NOT L_BACKEND MATCHES "^(win32|headless)$")
    message(FATAL_ERROR "vq3k_add_layers(${suffix}): BACKEND win32 or headless expected")
  endif()
  set(exclude "")
  if(L_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  foreach(library ${VQ3K_LAYER_LIBRARIES})
    set(folder ${VQ3K_FOLDER_OF_${library}})
    if(library STREQUAL "-" OR (folder MATCHES "^tools/" AND NOT L_PACKER))
      continue()
    endif()
    vq3k_layer_sources(sources ${folder} ${L_BACKEND})
    set(target ${library}${suffix})
    add_library(${target} STATIC ${exclude} ${sources})
    target_include_directories(${target} PUBLIC ${VQ3K_SRC})
    if(folder MATCHES "^tools/")
      target_include_directories(${target} PUBLIC ${VQ3K_SOURCE_ROOT}/${folder})
    endif()
    target_link_libraries(${target} PUBLIC vq3k_rtl_api ${L_USES})
    foreach(layer ${VQ3K_LAYER_LINKS_${library}})
      target_link_libraries(${target} PUBLIC ${layer}${suffix})
    endforeach()
    target_compile_options(${target} PRIVATE ${L_COMPILE})
    add_dependencies(${target} vq3k_layer_check)
  endforeach()
  target_link_libraries(vq3k_layer_vcl${suffix} PUBLIC ${VQ3K_IMAGE_LIBRARIES})
  target_sources(vq3k_layer_ui${suffix} PRIVATE ${VQ3K_BANNER_SOURCE})
  add_dependencies(vq3k_layer_ui${suffix} vq3k_embed_kBannerJpeg)
  if(L_PACKER)
    find_package(Threads REQUIRED)
    target_link_libraries(vq3kpack_commands${suffix} PUBLIC Threads::Threads)
  endif()
endfunction()

# vq3k_add_backend(NAME SOURCES... [USES target...] [COMPILE option...]
#                  [DEFINE definition...]): a runtime backend or the allocations, as an
# object library: a program that links it gets every definition in it.
function(vq3k_add_backend name)
  cmake_parse_arguments(L "" "" "SOURCES;USES;COMPILE;DEFINE" ${ARGN})
  add_library(${name} OBJECT ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${VQ3K_SRC})
  target_link_libraries(${name} PUBLIC ${L_USES})
  target_compile_options(${name} PRIVATE ${L_COMPILE})
  target_compile_definitions(${name} PRIVATE ${L_DEFINE})
  add_dependencies(${name} vq3k_layer_check)
endfunction()
