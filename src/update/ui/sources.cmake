target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/upgradepanel.cpp ${CMAKE_CURRENT_LIST_DIR}/upgradepanel.h
)
qt_add_resources(zeltrix_ui update_ui PREFIX /update BASE ${PROJECT_SOURCE_DIR}/packaging
    FILES ${PROJECT_SOURCE_DIR}/packaging/zeltrix.svg)
