# HTTP client: form-encoded POST, query GET, raw reply bytes, completion on the main thread.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/http/access_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/form_encoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/http_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/requests_in_flight.cpp)
list(APPEND QUELLARY_LIBS Qt6::Network)
