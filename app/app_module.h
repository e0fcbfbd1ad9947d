#pragma once

// The app behind its launch image. The executable shows the launch image with Qt Widgets alone and
// opens the app module (platform/kits/core/module.h) once that first frame is out, so the libraries
// the screens need (Qt Network, Qt Svg, libplist and theirs) load after it.
struct AppModule {
    // Builds the app delegate and the launcher for this process's arguments; only the first call
    // does anything.
    void (*prepare)();
    // The launch hold is over: the delegate finishes launching and shows its window.
    void (*finishLaunching)();
    // The event loop has ended: the app goes before the QApplication does.
    void (*end)();
};
