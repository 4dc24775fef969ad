target_sources(zeltrix_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/cloudtab.cpp ${CMAKE_CURRENT_LIST_DIR}/cloudtab.h
    ${CMAKE_CURRENT_LIST_DIR}/listboxfileitem.cpp ${CMAKE_CURRENT_LIST_DIR}/listboxfileitem.h
    ${CMAKE_CURRENT_LIST_DIR}/transfersview.cpp ${CMAKE_CURRENT_LIST_DIR}/transfersview.h
)
