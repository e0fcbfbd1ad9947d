# Image loading: URL pictures decoded at the size they are drawn, with a memory cache bounded in
# bytes and a disk cache written off the main thread, one request per URL, a few per host at once.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/images/fetch_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/images/image_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/images/picture_decoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/images/picture_disk_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/images/picture_fetcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/images/picture_header.cpp)
list(APPEND QUELLARY_LIBS Qt6::Gui Qt6::Network)
