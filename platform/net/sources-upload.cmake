list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/upload/upload_manager.cpp)
list(APPEND QUELLARY_LIBS Qt6::Network)
