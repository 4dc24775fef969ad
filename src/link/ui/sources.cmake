target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/commandrowshook.h
    ${CMAKE_CURRENT_LIST_DIR}/downloadoptions.cpp ${CMAKE_CURRENT_LIST_DIR}/downloadoptions.h
    ${CMAKE_CURRENT_LIST_DIR}/filetab.cpp ${CMAKE_CURRENT_LIST_DIR}/filetab.h
    ${CMAKE_CURRENT_LIST_DIR}/filetabcontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/filetabcontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/memobound.cpp ${CMAKE_CURRENT_LIST_DIR}/memobound.h
    ${CMAKE_CURRENT_LIST_DIR}/linkcontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/linkcontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/porttoolbar.cpp ${CMAKE_CURRENT_LIST_DIR}/porttoolbar.h
    ${CMAKE_CURRENT_LIST_DIR}/settingspanels.cpp ${CMAKE_CURRENT_LIST_DIR}/settingspanels.h
    ${CMAKE_CURRENT_LIST_DIR}/statusbar.cpp ${CMAKE_CURRENT_LIST_DIR}/statusbar.h
    ${CMAKE_CURRENT_LIST_DIR}/windowdispatcherview.cpp ${CMAKE_CURRENT_LIST_DIR}/windowdispatcherview.h
    ${CMAKE_CURRENT_LIST_DIR}/windowlink.cpp ${CMAKE_CURRENT_LIST_DIR}/windowlink.h
)
qt_add_resources(zeltrix_ui link_ui PREFIX /link BASE ${CMAKE_CURRENT_LIST_DIR} FILES ${CMAKE_CURRENT_LIST_DIR}/gamepad.svg)
