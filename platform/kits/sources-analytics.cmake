list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/analytics/analytics.cpp)
