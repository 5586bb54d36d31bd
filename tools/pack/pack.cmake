# vq3kpack, the build-time packer (host build only). Its sources but the entry point
# and the pack command form a library (vq3kpack_tool, and vq3kpack_tool_san for the
# unit tests) above the layers it may use: codec, payload and state, so that every
# stream it writes can be decoded by the installer's decoder.
find_package(Threads REQUIRED)
file(GLOB VQ3K_PACK_LIBRARY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack/*.cpp)
set(VQ3K_PACK_ENTRY_SOURCES ${CMAKE_SOURCE_DIR}/tools/pack/main.cpp
    ${CMAKE_SOURCE_DIR}/tools/pack/pack_command.cpp)
list(REMOVE_ITEM VQ3K_PACK_LIBRARY_SOURCES ${VQ3K_PACK_ENTRY_SOURCES})

function(vq3k_add_pack_library suffix)
  add_library(vq3kpack_tool${suffix} STATIC ${VQ3K_PACK_LIBRARY_SOURCES})
  target_include_directories(vq3kpack_tool${suffix} PUBLIC ${CMAKE_SOURCE_DIR}/tools/pack)
  # The progress of a long pack is kept moving by a thread of its own.
  target_link_libraries(vq3kpack_tool${suffix} PUBLIC vq3k_layer_payload${suffix} vq3k_layer_codec${suffix}
                        vq3k_layer_state${suffix} Threads::Threads)
  add_dependencies(vq3kpack_tool${suffix} vq3k_layer_check)
endfunction()
vq3k_add_pack_library("")
vq3k_add_pack_library(_san)

add_executable(vq3kpack ${VQ3K_PACK_ENTRY_SOURCES})
target_link_libraries(vq3kpack PRIVATE vq3kpack_tool vq3k_rtl vq3k_allocate)
