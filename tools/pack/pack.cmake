# vq3kpack, the build-time packer (host build only). Every .cpp file in tools/pack/ is
# part of it, so new packer files need no edit here. It links the installer's own core,
# so that every stream it writes can be decoded by the installer's decoder.
file(GLOB VQ3K_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack/*.cpp)
add_executable(vq3kpack ${VQ3K_PACK_SOURCES})
target_include_directories(vq3kpack PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack)
target_link_libraries(vq3kpack PRIVATE vq3kcore)

# The unit tests run the unpack command in-process.
target_sources(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack/unpack_command.cpp)
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack)

# The command-line tests run the built tool itself.
add_dependencies(unit_tests vq3kpack)
target_compile_definitions(unit_tests PRIVATE VQ3K_PACK_EXE="$<TARGET_FILE:vq3kpack>")
