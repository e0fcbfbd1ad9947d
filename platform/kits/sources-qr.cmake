# QR encoder and scanner. zxing and Qt Multimedia (camera frames) live in modules opened on first
# use (core/module.h): the qr module and the camera module.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia GLOBAL)
pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET GLOBAL zxing)
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_decoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_encoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_scanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/scanner_preview.cpp)
list(APPEND QUELLARY_LIBS Qt6::Widgets)
quellary_module(qr SOURCES ${CMAKE_CURRENT_LIST_DIR}/qr/qr_module.cpp LIBS Qt6::Gui PkgConfig::ZXING)
quellary_module(camera SOURCES ${CMAKE_CURRENT_LIST_DIR}/qr/camera_module.cpp LIBS Qt6::Multimedia)
