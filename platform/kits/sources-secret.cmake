# Secret store on the desktop's secret service, memory-only when none answers. QtKeychain lives in
# the keychain module, opened on first use (core/module.h).
find_package(Qt6Keychain REQUIRED)
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/secret/keychain_backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret/secret_store.cpp)
quellary_module(keychain SOURCES ${CMAKE_CURRENT_LIST_DIR}/secret/keychain_module.cpp LIBS qt6keychain)
