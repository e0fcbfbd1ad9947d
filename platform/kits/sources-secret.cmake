# Secret store on the desktop's secret service (QtKeychain), memory-only when none answers.
find_package(Qt6Keychain REQUIRED)
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/secret/keychain_backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret/secret_store.cpp)
list(APPEND QUELLARY_LIBS qt6keychain)
