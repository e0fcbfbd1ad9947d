/*
 * Checks that the image picker and the QR scanner refuse a FIFO, a directory, a device and a file
 * past PictureFile::kMaxBytes. Each refusal must show a notice naming the file, without reading on
 * the main thread and without calling any delegate or scanner signal. FifoWatchdog runs on its own
 * thread while each opener starts, and opens the FIFO for writing whenever a reader waits. A
 * blocking read is therefore released and recorded instead of hanging the test. PictureFilesTest
 * shows a window in SetUp and dismisses any alerts left over in TearDown.
 */
#include "platform/kits/photo_picker/image_picker.h"
#include "platform/kits/photo_picker/picture_file.h"
#include "platform/kits/qr/qr_code_scanner.h"
#include "platform/ui/controls/alert_view.h"
#include "tests/support/cpu_time.h"
#include "tests/support/driver/driver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kits;

namespace {

// codes counts both scanner answers, a code read and no code found, since a refused file must give
// neither.
struct Outcome {
    int picked = 0;
    int cancelled = 0;
    int codes = 0;
};

struct Delegate : ImagePickerDelegate {
    explicit Delegate(Outcome& outcome)
        : outcome(outcome) {}
    void didFinishPickingMediaWithInfo(ImagePicker*, const PickedMedia&) override { ++outcome.picked; }
    void didCancel(ImagePicker*) override { ++outcome.cancelled; }
    Outcome& outcome;
};

// Gives a reader stuck opening a FIFO at the path a writer, so that a read that would block the main
// thread for good shows as a failure instead of hanging the test.
class FifoWatchdog {
public:
    // _thread is the last member, so the path, mutex and flags exist before watch() starts running
    // on it.
    explicit FifoWatchdog(QString path)
        : _path(std::move(path))
        , _thread([this] { watch(); }) {}
    // Setting _stopped under the mutex and then notifying ends the wait at once; join runs before
    // the members the thread uses are destroyed.
    ~FifoWatchdog() {
        {
            const std::lock_guard lock(_mutex);
            _stopped = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    [[nodiscard]] bool releasedAReader() const { return _released; }

private:
    void watch() {
        struct stat status {};
        // For any path that is not a FIFO, the thread ends at once, since no read can block on it.
        if (::stat(QFile::encodeName(_path).constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
            return;
        }
        std::unique_lock lock(_mutex);
        // wait_for returns true once _stopped is set; otherwise, every 50 ms, the loop tries one
        // non-blocking open.
        while (!_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return _stopped; })) {
            // Opening for writing without waiting succeeds only while a reader is waiting.
            const int fd = ::open(QFile::encodeName(_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                // A successful open means a reader was waiting, and that open let the reader go.
                // _released is atomic because the test thread reads it.
                _released = true;
                ::close(fd);
            }
        }
    }

    QString _path;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopped = false;
    std::atomic<bool> _released = false;
    std::thread _thread;
};

class PictureFilesTest : public testing::Test {
protected:
    void SetUp() override {
        _screen = ui::ViewController::create();
        _window = driver::showWindow(_screen);
    }
    void TearDown() override {
        // Alerts a failed case left open are dismissed, so they do not spill into the next test.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        driver::settle();
    }

    [[nodiscard]] static QString fifo(const QDir& folder) {
        const QString path = folder.filePath(QStringLiteral("code.png"));
        // A FIFO named like a picture, readable and writable by the owner only.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    [[nodiscard]] static QString directory(const QDir& folder) {
        const QString path = folder.filePath(QStringLiteral("album.png"));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // A real picture with padding after it: decoders read the picture and ignore the rest.
    [[nodiscard]] static QString oversized(const QDir& folder) {
        const QString path = folder.filePath(QStringLiteral("huge.png"));
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        // Grows the file to one byte past the bound while the PNG at its start stays whole.
        EXPECT_TRUE(file.resize(PictureFile::kMaxBytes + 1));
        return path;
    }

    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
};

} // namespace

// A FIFO, a directory, a device or a file past the bound, chosen where a picture is read, is refused at
// once with a notice: the main thread never waits on it and nothing else happens.
TEST_F(PictureFilesTest, OnlyRegularFilesWithinTheBoundAreRead) {
    // Each entry opens the file and answers what has to live until the outcome is known.
    struct Entry {
        const char* name;
        std::function<std::shared_ptr<void>(const QString& path, Outcome& outcome)> open;
    };
    const Entry entries[] = {
        {"picker",
         [](const QString& path, Outcome& outcome) -> std::shared_ptr<void> {
             // delegate is declared before picker, so the picker is destroyed first and never
             // holds a destroyed delegate.
             struct Picking {
                 explicit Picking(Outcome& outcome)
                     : delegate(outcome) {}
                 Delegate delegate;
                 ImagePicker picker;
             };
             auto picking = std::make_shared<Picking>(outcome);
             picking->picker.setAllowsEditing(true);
             picking->picker.setDelegate(&picking->delegate);
             picking->picker.pickFile(path);
             return picking;
         }},
        {"scanner",
         [](const QString& path, Outcome& outcome) -> std::shared_ptr<void> {
             auto scanner = std::make_shared<QRCodeScanner>();
             // The lambdas capture outcome by reference; opener is declared after outcome, so it
             // is destroyed first and the connections never outlive it.
             QObject::connect(scanner.get(), &QRCodeScanner::codeRead, [&outcome] { ++outcome.codes; });
             QObject::connect(scanner.get(), &QRCodeScanner::noCodeInImage, [&outcome] { ++outcome.codes; });
             scanner->scanImageFile(path);
             return scanner;
         }},
    };
    struct Case {
        const char* name;
        std::function<QString(const QDir& folder)> make;
    };
    const Case cases[] = {
        {"FIFO", fifo},
        {"directory", directory},
        {"device", [](const QDir&) { return QStringLiteral("/dev/zero"); }},
        {"over the bound", oversized},
    };
    for (const Entry& entry : entries) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(entry.name) + ", " + each.name);
            const QTemporaryDir folder;
            const QString path = each.make(QDir(folder.path()));
            Outcome outcome;
            bool released = false;
            qint64 spent = 0;
            std::shared_ptr<void> opener;
            {
                // The watchdog is created before the open and lives through the wait for the
                // alert, so a read blocked on the FIFO is released and flagged instead of hanging.
                const FifoWatchdog watchdog(path);
                const cpu_time::Timer clock;
                opener = entry.open(path, outcome);
                // Only the opening call is timed: the refusal must come back before any decoding
                // happens on this thread.
                spent = clock.elapsed();
                EXPECT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
                released = watchdog.releasedAReader();
            }
            EXPECT_FALSE(released) << "the read waited for a writer";
            EXPECT_LT(spent, 500) << "the main thread worked on the file";
            // Settling lets pending events run, so a late delegate call or scanner signal would
            // show up in outcome.
            driver::settle();
            EXPECT_EQ(outcome.picked, 0);
            EXPECT_EQ(outcome.cancelled, 0);
            EXPECT_EQ(outcome.codes, 0);
            ui::AlertView* alert = driver::visibleAlert();
            EXPECT_NE(alert, nullptr);
            if (alert != nullptr) {
                // The title and button texts are fixed, and the message must name the file:
                // code.png, album.png, zero, or huge.png.
                EXPECT_EQ(alert->title(), "提示");
                EXPECT_TRUE(alert->message().contains(QFileInfo(path).fileName()))
                    << alert->message().toStdString();
                EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
                // The screenshot is named from the entry and the file's base name, e.g.
                // picture-refused-scanner-code.
                driver::saveScreenshot(_window.get(),
                                       QStringLiteral("picture-refused-%1-%2")
                                           .arg(QString::fromUtf8(entry.name), QFileInfo(path).baseName()));
                // Dismissed here so the next case's wait only sees its own alert.
                alert->dismissWithClickedButtonIndex(0, false);
                driver::settle();
            }
        }
    }
}
