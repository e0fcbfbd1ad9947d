// Starts loading the picture at the URL it is given (or COUNT pictures, the URL with a query of its
// own each), quits the application when a line (or the end) comes on its standard input, which the
// test sends once the pictures are on their way, and prints how many threads the process has, once
// the application object is gone, beyond those it had before: "threads left: 0" when nothing the
// application started outlives it.
//     image_loader_quit_probe URL [COUNT]

#include "platform/net/images/image_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// A thread that has finished its work may take a moment more to be gone from the process, longer on
// a busy machine.
constexpr auto kThreadExitTime = std::chrono::seconds(20);

qsizetype threadCount() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

int main(int argc, char** argv) {
    const qsizetype before = threadCount();
    {
        QCoreApplication app(argc, argv);
        const QStringList arguments = app.arguments();
        if (arguments.size() != 2 && arguments.size() != 3) {
            return 2;
        }
        const int count = arguments.size() == 3 ? arguments.at(2).toInt() : 1;
        for (int i = 0; i < count; ++i) {
            QUrl url(arguments.at(1));
            if (count > 1) {
                url.setQuery(QString::number(i));
            }
            net::ImageLoader::shared().loadImage(url, {}, [](const QImage&) {});
        }
        QSocketNotifier told(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&told, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    const auto deadline = std::chrono::steady_clock::now() + kThreadExitTime;
    while (threadCount() > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("threads left: %lld\n", static_cast<long long>(threadCount() - before));
    return 0;
}
