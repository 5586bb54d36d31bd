# vq3kpack, the build-time packer (host build only), in three folders, each a library
# that links the libraries of the layers it may use, as cmake/layers.txt has them (and
# _san twins for the unit tests):
#   compressor/  vq3kpack_compressor  match finder, parser and cost model, code lengths,
#                                     stream encoder and bit writer (uses codec)
#   container/   vq3kpack_container   block archive, PE sections, reading and writing
#                                     payloads, the manifest and product input, the
#                                     round trip through the installer's decoder (uses
#                                     codec, payload, state)
#   cli/         vq3kpack_commands    the command line: options, commands, progress;
#                                     its entry point and pack command are the program's
#                                     own (the unit tests run the other commands
#                                     in-process)
# Every .cpp file of a folder belongs to its library, so new files need no edit here.
find_package(Threads REQUIRED)
set(VQ3K_PACK_ROOT ${CMAKE_SOURCE_DIR}/tools/pack)
file(GLOB VQ3K_PACK_COMPRESSOR_SOURCES CONFIGURE_DEPENDS ${VQ3K_PACK_ROOT}/compressor/*.cpp)
file(GLOB VQ3K_PACK_CONTAINER_SOURCES CONFIGURE_DEPENDS ${VQ3K_PACK_ROOT}/container/*.cpp)
file(GLOB VQ3K_PACK_COMMAND_SOURCES CONFIGURE_DEPENDS ${VQ3K_PACK_ROOT}/cli/*.cpp)
set(VQ3K_PACK_ENTRY_SOURCES ${VQ3K_PACK_ROOT}/cli/main.cpp ${VQ3K_PACK_ROOT}/cli/pack_command.cpp)
list(REMOVE_ITEM VQ3K_PACK_COMMAND_SOURCES ${VQ3K_PACK_ENTRY_SOURCES})

# One library of the packer, linking those of the layers cmake/layers.txt lets it use.
function(vq3k_add_pack_library name suffix folder)
  add_library(${name}${suffix} STATIC ${ARGN})
  target_include_directories(${name}${suffix} PUBLIC ${VQ3K_PACK_ROOT}/${folder})
  foreach(layer ${VQ3K_LAYER_LINKS_${name}})
    target_link_libraries(${name}${suffix} PUBLIC ${layer}${suffix})
  endforeach()
  add_dependencies(${name}${suffix} vq3k_layer_check)
endfunction()

foreach(suffix "" _san)
  vq3k_add_pack_library(vq3kpack_compressor "${suffix}" compressor ${VQ3K_PACK_COMPRESSOR_SOURCES})
  vq3k_add_pack_library(vq3kpack_container "${suffix}" container ${VQ3K_PACK_CONTAINER_SOURCES})
  vq3k_add_pack_library(vq3kpack_commands "${suffix}" cli ${VQ3K_PACK_COMMAND_SOURCES})
  # The progress of a long pack is kept moving by a thread of its own.
  target_link_libraries(vq3kpack_commands${suffix} PUBLIC Threads::Threads)
endforeach()

add_executable(vq3kpack ${VQ3K_PACK_ENTRY_SOURCES})
target_link_libraries(vq3kpack PRIVATE vq3kpack_commands vq3k_rtl vq3k_allocate)
