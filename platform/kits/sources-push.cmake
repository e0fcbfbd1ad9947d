list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/push/push_kit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/push/push_message_server.cpp)
list(APPEND QUELLARY_LIBS Qt6::Network)
