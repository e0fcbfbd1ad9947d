# Map manager, location service and offline reverse geocoding.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/map/geocode_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/map/location_service.cpp
    ${CMAKE_CURRENT_LIST_DIR}/map/map_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/map/province_locator.cpp)
list(APPEND QUELLARY_LIBS quellary_net)
