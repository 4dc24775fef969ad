# Widgets of posing: the servo widget and the servo panel.
target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tservo.cpp ${CMAKE_CURRENT_LIST_DIR}/tservo.h
)
