# Accessibility: roles, names and actions of the layer's views on the desktop's accessibility bus.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/accessibility_bridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/accessible_factory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/bar_accessibles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/busy_stop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/control_accessibles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/covered.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/dialog_accessibles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/drawn_item_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/drawn_items_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/escape_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/focus_chain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/focus_moves.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/focus_place.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/focus_ring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/keyboard_navigation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/label_beside.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/list_accessibles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/modal_layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/navigation_focus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/page_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/reading_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/tap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/text_input_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessibility/view_accessible.cpp)
