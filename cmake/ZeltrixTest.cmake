# zeltrix_add_test(NAME SOURCES files... [GUI] [LIBS libs...] [TIMEOUT s] [LABELS l...])
# One executable per class or module; it links the core (GUI tests also the widgets) and runs under CTest
# with the offscreen platform, its own config folder, the virtual board's path in ZELTRIX_BOARD and no automatic
# update check (ZELTRIX_NO_AUTO_UPDATE), so that no test reaches the real update server. A Chinese system locale
# (LC_ALL, LANG; LANGUAGE emptied) gives the programs their Chinese first start whatever the developer's shell
# says; Qt reads the variables, the locale need not be installed.
function(zeltrix_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE zeltrix_core Qt6::Test ${T_LIBS})
    if(T_GUI)
        target_link_libraries(${name} PRIVATE zeltrix_ui)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELTRIX_BOARD=$<TARGET_FILE:zeltrix-board>;ZELTRIX_CLI=$<TARGET_FILE:zeltrix-cli>;ZELTRIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_LOGGING_RULES=*.debug=false;ZELTRIX_NO_AUTO_UPDATE=1;LC_ALL=zh_CN.UTF-8;LANG=zh_CN.UTF-8;LANGUAGE=")
endfunction()
