# What every kit shares: the call recorder and the kits' notifications with user info.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/call_recorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/kit_notification_center.cpp)
list(APPEND QUELLARY_LIBS Qt6::Core)
