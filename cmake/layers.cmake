# The installer's layers as build targets, for the host, Windows and fuzz builds.
#
# Which layer may use which has one home, the table cmake/layers.txt: read here (each
# layer's library links the libraries of the folders it may use), by tools/pack/pack.cmake
# for the packer's libraries, and by scripts/include-graph.py (run by every build, target
# vq3k_layer_check), which fails the build on an include against it.
#
# Each layer is a static library (vq3k_layer_state, vq3k_layer_codec, ...; the unit
# tests' sanitized ones end in _san) that links only the layers beneath it, so a call
# across the direction has no library to come from. The ui layer is module Basis: the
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

# The sources of one folder of src/: every .cpp file in it.
function(vq3k_folder_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${VQ3K_SRC}/${folder}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

vq3k_folder_sources(VQ3K_FORMAT_SOURCES format)
vq3k_folder_sources(VQ3K_STATE_SOURCES state)
vq3k_folder_sources(VQ3K_CODEC_SOURCES codec)
vq3k_folder_sources(VQ3K_PAYLOAD_SOURCES payload)
vq3k_folder_sources(VQ3K_INSTALLLIST_SOURCES installlist)
vq3k_folder_sources(VQ3K_INSTALL_SOURCES install)
vq3k_folder_sources(VQ3K_UI_SOURCES ui)
# The allocations are a program's choice (above); the exe's WinMain and its process
# entry are its own.
set(VQ3K_ALLOCATE_SOURCES ${VQ3K_SRC}/state/raw_allocate.cpp ${VQ3K_SRC}/codec/output_allocate.cpp)
list(REMOVE_ITEM VQ3K_STATE_SOURCES ${VQ3K_SRC}/state/raw_allocate.cpp)
list(REMOVE_ITEM VQ3K_CODEC_SOURCES ${VQ3K_SRC}/codec/output_allocate.cpp)
list(REMOVE_ITEM VQ3K_UI_SOURCES ${VQ3K_SRC}/ui/main_win32.cpp
     ${VQ3K_SRC}/ui/entry_win32.cpp)

# The backends of the two platform layers.
set(VQ3K_RTL_POSIX_SOURCES ${VQ3K_SRC}/platform/rtl/rtl_posix.cpp
    ${VQ3K_SRC}/platform/rtl/rtl_posix_held_folder.cpp ${VQ3K_SRC}/platform/rtl/rtl_exit.cpp)
set(VQ3K_RTL_HOOKED_SOURCES ${VQ3K_RTL_POSIX_SOURCES} ${VQ3K_SRC}/platform/rtl/rtl_faults_posix.cpp)
set(VQ3K_RTL_WIN32_SOURCES ${VQ3K_SRC}/platform/rtl/rtl_win32.cpp
    ${VQ3K_SRC}/platform/rtl/rtl_win32_held_folder.cpp ${VQ3K_SRC}/platform/rtl/rtl_exit.cpp)
set(VQ3K_VCL_HEADLESS_SOURCES ${VQ3K_SRC}/platform/vcl/vcl.cpp
    ${VQ3K_SRC}/platform/vcl/vcl_headless.cpp ${VQ3K_SRC}/platform/vcl/jpeg_image_headless.cpp)
set(VQ3K_VCL_WIN32_SOURCES ${VQ3K_SRC}/platform/vcl/vcl.cpp
    ${VQ3K_SRC}/platform/vcl/vcl_win32.cpp ${VQ3K_SRC}/platform/vcl/jpeg_image_win32.cpp
    ${VQ3K_SRC}/platform/vcl/open_dialog_win32.cpp)
# Compiles rtl_posix.cpp with its calls into the fault injection (rtl_faults.h).
set(VQ3K_RTL_HOOKS_DEFINITION VQ3K_RTL_FAULT_HOOKS=1)

# The include graph against the allowed edges, before any layer compiles: a wrong
# include fails the build (scripts/include-graph.py; also the test step `layers`).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE VQ3K_LAYERED_FILES CONFIGURE_DEPENDS
     ${VQ3K_SOURCE_ROOT}/src/*.h ${VQ3K_SOURCE_ROOT}/src/*.cpp
     ${VQ3K_SOURCE_ROOT}/tools/*.h ${VQ3K_SOURCE_ROOT}/tools/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
  COMMAND ${Python3_EXECUTABLE} ${VQ3K_SOURCE_ROOT}/scripts/include-graph.py --quiet ${VQ3K_SOURCE_ROOT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
  DEPENDS ${VQ3K_SOURCE_ROOT}/scripts/include-graph.py ${VQ3K_LAYER_TABLE} ${VQ3K_LAYERED_FILES}
  COMMENT "Checking the includes between the layers"
  VERBATIM)
add_custom_target(vq3k_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

add_library(vq3k_rtl_api INTERFACE)
target_include_directories(vq3k_rtl_api INTERFACE ${VQ3K_SRC})

# vq3k_add_layer(NAME SUFFIX SOURCES... LINKS layer... USES target... COMPILE option...):
# one layer's library. The layers it links are named without the suffix; USES are
# further libraries it links (publicly), COMPILE compile options of its own files.
function(vq3k_add_layer name suffix)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS;USES;COMPILE" ${ARGN})
  add_library(${name}${suffix} STATIC ${L_SOURCES})
  target_include_directories(${name}${suffix} PUBLIC ${VQ3K_SRC})
  target_link_libraries(${name}${suffix} PUBLIC vq3k_rtl_api ${L_USES})
  foreach(layer ${L_LINKS})
    target_link_libraries(${name}${suffix} PUBLIC ${layer}${suffix})
  endforeach()
  target_compile_options(${name}${suffix} PRIVATE ${L_COMPILE})
  add_dependencies(${name}${suffix} vq3k_layer_check)
endfunction()

# vq3k_add_layers(SUFFIX VCL sources... IMAGE libraries... BANNER source
#                 [USES target...] [COMPILE option...]): the layers from state up to ui,
# their names ending in SUFFIX. USES (an interface target of options, such as the
# sanitizers) goes to every layer and whatever links one; COMPILE to the layers' own
# files only.
function(vq3k_add_layers suffix)
  cmake_parse_arguments(L "" "BANNER" "VCL;IMAGE;USES;COMPILE" ${ARGN})
  set(common USES ${L_USES} COMPILE ${L_COMPILE})
  vq3k_add_layer(vq3k_layer_format "${suffix}" SOURCES ${VQ3K_FORMAT_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_format} ${common})
  vq3k_add_layer(vq3k_layer_state "${suffix}" SOURCES ${VQ3K_STATE_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_state} ${common})
  vq3k_add_layer(vq3k_layer_codec "${suffix}" SOURCES ${VQ3K_CODEC_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_codec} ${common})
  vq3k_add_layer(vq3k_layer_installlist "${suffix}" SOURCES ${VQ3K_INSTALLLIST_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_installlist} ${common})
  vq3k_add_layer(vq3k_layer_payload "${suffix}" SOURCES ${VQ3K_PAYLOAD_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_payload} ${common})
  vq3k_add_layer(vq3k_layer_install "${suffix}" SOURCES ${VQ3K_INSTALL_SOURCES}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_install} ${common})
  vq3k_add_layer(vq3k_layer_vcl "${suffix}" SOURCES ${L_VCL} USES ${L_USES} ${L_IMAGE}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_vcl} COMPILE ${L_COMPILE})
  vq3k_add_layer(vq3k_layer_ui "${suffix}" SOURCES ${VQ3K_UI_SOURCES} ${L_BANNER}
                 LINKS ${VQ3K_LAYER_LINKS_vq3k_layer_ui} ${common})
  add_dependencies(vq3k_layer_ui${suffix} vq3k_embed_kBannerJpeg)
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
