# vq3kpack, the build-time packer (host build only). Every .cpp file in tools/pack/ is
# part of it, so new packer files need no edit here. It links the installer's own core,
# so that every stream it writes can be decoded by the installer's decoder.
file(GLOB VQ3K_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack/*.cpp)
add_executable(vq3kpack ${VQ3K_PACK_SOURCES})
target_include_directories(vq3kpack PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack)
target_link_libraries(vq3kpack PRIVATE vq3kcore)

# The progress of a long pack is kept moving by a thread of its own.
find_package(Threads REQUIRED)
target_link_libraries(vq3kpack PRIVATE Threads::Threads)
