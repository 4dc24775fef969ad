# Widgets of posing: the servo widget and the servo panel.
target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tservo.cpp ${CMAKE_CURRENT_LIST_DIR}/tservo.h
    ${CMAKE_CURRENT_LIST_DIR}/servopanel.cpp ${CMAKE_CURRENT_LIST_DIR}/servopanel.h
    ${CMAKE_CURRENT_LIST_DIR}/servopanelmenu.cpp ${CMAKE_CURRENT_LIST_DIR}/servopanelmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/servovisibilitypanel.cpp ${CMAKE_CURRENT_LIST_DIR}/servovisibilitypanel.h
)
