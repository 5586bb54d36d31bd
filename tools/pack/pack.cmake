# vq3kpack, the build-time packer (host build only), in three folders, each a library
# that links the libraries of the layers it may use, as cmake/layers.txt has them (and
# twins for the unit tests, suffix _san):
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
# cmake/layers.cmake makes the three libraries with the installer's layers, from the
# table (every .cpp file of a folder belongs to its library, so new files need no edit
# here); the program adds its entry point and pack command.
add_executable(vq3kpack ${VQ3K_PACK_ENTRY_SOURCES})
target_link_libraries(vq3kpack PRIVATE vq3kpack_commands vq3k_rtl vq3k_allocate)
