list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/reachability/reachability.cpp)
list(APPEND QUELLARY_LIBS Qt6::Network)
