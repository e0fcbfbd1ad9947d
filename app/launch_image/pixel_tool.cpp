/*
 * A build tool that reads the image named by its first argument, converts it to 32-bit RGB, and
 * writes a C++ source file defining launchImage() over a constant array of those pixels. Exit code
 * 2 means wrong usage, 1 a failed read or write, and 0 success.
 */
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

// Build step: writes the C++ source of launchImage() (launch_image.h) with the pixels of an image
// file compiled in, so the first frame needs no image plugin and no decoding.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Exactly two arguments are expected: the image path and the output source path.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGE SOURCE\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    // Format_RGB32 keeps each pixel as one 32-bit word, matching both the uint32 array and the
    // generated bytes-per-line of width times 4.
    const QImage image = QImage(input).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by quellary_pixel_tool from " << input.section(QLatin1Char('/'), -1) << ".\n"
        << "#include \"app/launch_image/launch_image.h\"\n\n"
        << "#include <cstdint>\n\n"
        << "namespace {\n\n"
        << "constexpr int kWidth = " << image.width() << ";\n"
        << "constexpr int kHeight = " << image.height() << ";\n"
        << "alignas(16) const std::uint32_t kPixels[] = {\n";
    // Hexadecimal applies only to the pixel words; the base is set back to decimal afterwards.
    out.setIntegerBase(16);
    for (int y = 0; y < image.height(); ++y) {
        // constScanLine follows the image's stride, so any padding at a row's end is not written.
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The x % 8 test restarts with each row, so rows do not begin new lines. With a width
            // of 10, for example, row 0's last two words share a line with row 1's first eight.
            out << "0x" << row[x] << (x % 8 == 7 ? ",\n" : ",");
        }
    }
    out.setIntegerBase(10);
    out << "};\n\n"
        << "} // namespace\n\n"
        << "QImage launchImage() {\n"
        << "    return {reinterpret_cast<const uchar*>(kPixels), kWidth, kHeight, kWidth * 4, "
           "QImage::Format_RGB32};\n"
        << "}\n";
    out.flush();
    // Checking the file's error after the flush reports a failed write of the buffered text as
    // exit code 1.
    return file.error() == QFileDevice::NoError ? 0 : 1;
}
