# Lists: scroll views, table and collection views, pull controls, small controls, carousel,
# action sheet, and the image views' URL loading.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/lists/action_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/collection_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/image_carousel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/image_loading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/load_more_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/page_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/quantity_stepper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/refresh_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/scroll_gesture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/scroll_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/segmented_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/table_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/table_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lists/table_view_cell.cpp)
list(APPEND QUELLARY_LIBS quellary_net quellary_kits_base)
