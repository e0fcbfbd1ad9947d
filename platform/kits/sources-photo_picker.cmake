list(APPEND QUELLARY_SOURCES ${CMAKE_CURRENT_LIST_DIR}/photo_picker/image_picker.cpp)
list(APPEND QUELLARY_LIBS Qt6::Widgets)
