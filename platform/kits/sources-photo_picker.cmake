# The photo library: the album over the window and the one way picked picture files are read.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/album_cells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/album_listing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/album_thumbnails.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/album_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/image_picker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photo_picker/picture_file.cpp)
list(APPEND QUELLARY_LIBS quellary_ui Qt6::Widgets)
