# Controls: fonts, colours, images, labels, buttons, image views, text input, gestures, shake,
# keyboard notifications, alerts, the activity indicator, the progress overlay and the search bar.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/controls/activity_indicator_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/alert_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/attributed_string.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/color.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/image_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/keyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/progress_overlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/responder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/search_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/shake.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/tap_gesture_recognizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/text_excerpt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/text_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/text_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls/text_view.cpp)
list(APPEND QUELLARY_LIBS quellary_kits_base)
