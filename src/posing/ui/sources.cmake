# Widgets of posing: the servo widget and panel, the command list tab, playback and action files.
target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tservo.cpp ${CMAKE_CURRENT_LIST_DIR}/tservo.h
    ${CMAKE_CURRENT_LIST_DIR}/servopanel.cpp ${CMAKE_CURRENT_LIST_DIR}/servopanel.h
    ${CMAKE_CURRENT_LIST_DIR}/servopanelmenu.cpp ${CMAKE_CURRENT_LIST_DIR}/servopanelmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/servovisibilitypanel.cpp ${CMAKE_CURRENT_LIST_DIR}/servovisibilitypanel.h
    ${CMAKE_CURRENT_LIST_DIR}/commandgrid.cpp ${CMAKE_CURRENT_LIST_DIR}/commandgrid.h
    ${CMAKE_CURRENT_LIST_DIR}/commandtab.cpp ${CMAKE_CURRENT_LIST_DIR}/commandtab.h
    ${CMAKE_CURRENT_LIST_DIR}/commandtextpanel.cpp ${CMAKE_CURRENT_LIST_DIR}/commandtextpanel.h
    ${CMAKE_CURRENT_LIST_DIR}/edithistorycontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/edithistorycontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/motionview.cpp ${CMAKE_CURRENT_LIST_DIR}/motionview.h
    ${CMAKE_CURRENT_LIST_DIR}/playbackcontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/playbackcontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/servolayoutcontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/servolayoutcontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/actionfilecontroller.cpp ${CMAKE_CURRENT_LIST_DIR}/actionfilecontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/posingworkbench.cpp ${CMAKE_CURRENT_LIST_DIR}/posingworkbench.h
)
