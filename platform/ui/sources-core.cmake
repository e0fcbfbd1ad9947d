# Core: views, constraint layout, window, controllers, bars and animation.
list(APPEND QUELLARY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/bar_item_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/bar_items.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/bar_style.h
    ${CMAKE_CURRENT_LIST_DIR}/core/constraint_maker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/container_view.h
    ${CMAKE_CURRENT_LIST_DIR}/core/layout_constraint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/layout_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/layout_guide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/navigation_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/navigation_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/core/navigation_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/navigation_controller.h
    ${CMAKE_CURRENT_LIST_DIR}/core/qt_translations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/strong_view.h
    ${CMAKE_CURRENT_LIST_DIR}/core/tab_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/tab_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/core/tab_bar_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/tab_bar_controller.h
    ${CMAKE_CURRENT_LIST_DIR}/core/view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/view.h
    ${CMAKE_CURRENT_LIST_DIR}/core/view_controller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/view_controller.h
    ${CMAKE_CURRENT_LIST_DIR}/core/visual_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/while_view_loaded.h
    ${CMAKE_CURRENT_LIST_DIR}/core/window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/window.h)
list(APPEND QUELLARY_LIBS quellary_ui_solver)
