/*
 * Gives out one Application, built on first call and shared by all later callers.
 */
#include "platform/ui/core/application.h"

#include "platform/ui/core/window.h"

namespace ui {

Application& Application::sharedApplication() {
    static Application application;
    return application;
}

} // namespace ui
