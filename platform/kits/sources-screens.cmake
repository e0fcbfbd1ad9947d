# The kits' own screens, on the UI layer: the share sheet.
list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens/share_sheet.cpp)
list(APPEND QUELLARY_LIBS quellary_ui)
