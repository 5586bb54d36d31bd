# Embeds a file into the program as constant data: a generated C++ source defines
#   extern const uint8_t SYMBOL[];  extern const size_t SYMBOLSize;
# with the file's bytes, regenerated whenever the file changes.
#
# Included from CMakeLists.txt: vq3k_embed_file(INPUT OUTPUT SYMBOL) adds the rule that
# writes OUTPUT and a target named vq3k_embed_SYMBOL that builds it (targets that
# compile OUTPUT depend on it, so parallel builds generate it once).
# Run as a script (cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P embed-file.cmake):
# writes OUTPUT.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  # 16 bytes to a line, each as 0xNN,
  string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
         "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  get_filename_component(inputName "${INPUT}" NAME)
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${inputName} by cmake/embed-file.cmake; do not edit.\n"
    "#include <cstddef>\n#include <cstdint>\n\n"
    "extern const uint8_t ${SYMBOL}[] = {\n${hex}\n};\n"
    "extern const size_t ${SYMBOL}Size = ${byteCount};\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

set(VQ3K_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(vq3k_embed_file input output symbol)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${VQ3K_EMBED_SCRIPT}"
    DEPENDS "${input}" "${VQ3K_EMBED_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  add_custom_target(vq3k_embed_${symbol} DEPENDS "${output}")
endfunction()
