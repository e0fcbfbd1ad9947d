# QR encoder and scanner on zxing-cpp; camera frames through Qt Multimedia.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia GLOBAL)
pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET GLOBAL zxing)
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_decoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_encoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/qr_code_scanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qr/scanner_preview.cpp)
list(APPEND QUELLARY_LIBS PkgConfig::ZXING Qt6::Multimedia Qt6::Widgets)
