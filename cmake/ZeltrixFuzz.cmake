# zeltrix_add_fuzzer(NAME SOURCES files...): a libFuzzer target (configure with clang and -DZELTRIX_FUZZ=ON).
# Run: build-fuzz/fuzz/bin/NAME -max_total_time=60 fuzz/corpus/NAME
function(zeltrix_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE zeltrix_core ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
endfunction()
