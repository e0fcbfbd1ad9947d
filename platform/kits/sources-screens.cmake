# The kits' own screens, on the UI layer: the feedback form and the share sheet.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/screens/feedback_view_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/share_sheet.cpp)
list(APPEND QUELLARY_LIBS quellary_ui)
