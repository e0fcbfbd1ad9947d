# Image loading: URL images with a memory and a disk cache, one request per URL.
list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/images/image_loader.cpp)
list(APPEND QUELLARY_LIBS Qt6::Gui Qt6::Network)
