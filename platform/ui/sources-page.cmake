# The goods description: a page from the service goes in, a bounded document comes out, and its
# pictures come through net/images.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/page/bounded_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_attributes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_sheet_work.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_styles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/page_tags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page/web_view.cpp)
list(APPEND QUELLARY_LIBS quellary_net quellary_kits_base)
