// What a picture file claims is judged before any decoder allocates for it: a file of a few bytes that
// claims a size or chunks that would take gigabytes is refused at once, in every format the app reads,
// while ordinary pictures of each format decode.

#include "platform/net/images/picture_decoding.h"
#include "tests/net/images/picture_files.h"
#include "tests/support/cpu_time.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace picturefiles;

namespace {

constexpr qint64 kMemory = 64 * 1024 * 1024;

qint64 peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct HostileFile {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

class HostilePicture : public ::testing::TestWithParam<HostileFile> {};

const QByteArray kSvgDrawingAFile =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" "
    "height=\"20\"><image xlink:href=\"file:///etc/hostname\" width=\"20\" height=\"20\"/></svg>";

const HostileFile kHostileFiles[] = {
    {"progressive_jpeg_of_30000_by_30000", jpegClaiming({30'000, 30'000}, true)},
    {"baseline_jpeg_of_65000_by_65000", jpegClaiming({65'000, 65'000}, false)},
    {"interlaced_png_of_30000_by_30000", pngClaiming({30'000, 30'000}, 8, 6, true)},
    {"png_of_16_bits_of_5000_by_5000", pngClaiming({5000, 5000}, 16, 6)},
    {"palette_png_of_20000_by_20000", pngClaiming({20'000, 20'000}, 8, 3)},
    {"gif_screen_of_7000_by_7000", gifOf({7000, 7000})},
    {"bmp_of_8000_by_8000", bmpClaiming({8000, 8000})},
    {"ico_of_a_bitmap_of_8000_by_8000", icoOf(dibClaiming({8000, 16'000}))},
    {"ico_of_a_png_of_30000_by_30000", icoOf(pngClaiming({30'000, 30'000}))},
    {"svg_drawing_a_local_file", kSvgDrawingAFile},
    {"compressed_svg", zlibOf(kSvgDrawingAFile)},
};

} // namespace

TEST_P(HostilePicture, IsRefusedFromItsHeaderBeforeAnyDecoderAllocates) {
    const HostileFile& file = GetParam();
    const qint64 before = peakMegabytes();
    const cpu_time::Timer clock;
    EXPECT_FALSE(net::pictureSize(file.bytes).isValid());
    for (const net::ImageTarget& target :
         {net::ImageTarget{}, net::ImageTarget{{320, 320}, Qt::KeepAspectRatioByExpanding, 2},
          net::ImageTarget{{640, 20'000}, Qt::IgnoreAspectRatio, 2, 0, 2000}}) {
        EXPECT_TRUE(net::decodedPicture(file.bytes, target, kMemory).isNull());
    }
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_LT(peakMegabytes() - before, 32) << "of " << file.bytes.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, HostilePicture, ::testing::ValuesIn(kHostileFiles),
                         [](const ::testing::TestParamInfo<HostileFile>& info) { return info.param.name; });

// A PNG's text is no part of its pixels: neither its size nor its picture inflates it.
TEST(PictureDecoding, APngsCompressedTextIsNeverInflated) {
    const QByteArray png = pngWithTextChunks(10, 24 * 1024 * 1024);
    ASSERT_LT(png.size(), 400 * 1024);
    const qint64 before = peakMegabytes();
    const cpu_time::Timer clock;
    EXPECT_EQ(net::pictureSize(png), QSize(8, 8));
    const QImage image = net::decodedPicture(png, {}, kMemory);
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_LT(peakMegabytes() - before, 32);
    ASSERT_EQ(image.size(), QSize(8, 8));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::red));
}

// Ordinary pictures of every format decode at the size asked, within the bounds.
TEST(PictureDecoding, OrdinaryPicturesOfEveryFormatDecode) {
    const QColor red(Qt::red);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize own;
    } cases[] = {
        {"baseline jpeg", written(filled({400, 300}, QImage::Format_RGB32, red), "jpeg"), {400, 300}},
        {"progressive jpeg",
         written(filled({400, 300}, QImage::Format_RGB32, red), "jpeg", true),
         {400, 300}},
        {"png", written(filled({400, 300}, QImage::Format_ARGB32, red), "png"), {400, 300}},
        {"16-bit png", written(filled({400, 300}, QImage::Format_RGBA64, red), "png"), {400, 300}},
        {"palette png", written(filled({400, 300}, QImage::Format_Indexed8, red), "png"), {400, 300}},
        {"gif of 100 frames", gifOf({1, 1}, 100), {1, 1}},
        {"bmp", written(filled({400, 300}, QImage::Format_RGB32, red), "bmp"), {400, 300}},
        {"ico", written(filled({64, 48}, QImage::Format_ARGB32, red), "ico"), {64, 48}},
        {"svg",
         "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" "
         "viewBox=\"0 0 40 30\"><rect width=\"40\" height=\"30\" fill=\"red\"/></svg>",
         {400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::pictureSize(c.bytes), c.own);
        const QImage whole = net::decodedPicture(c.bytes, {}, kMemory);
        ASSERT_EQ(whole.size(), c.own);
        const QImage fitted = net::decodedPicture(c.bytes, {{20, 20}, Qt::KeepAspectRatio, 1}, kMemory);
        EXPECT_LE(fitted.width(), 20);
        EXPECT_LE(fitted.height(), 20);
        if (c.own.width() > 1) {
            EXPECT_NEAR(whole.pixelColor(c.own.width() / 2, c.own.height() / 2).red(), 255, 3);
        }
    }
}

// A band of a tall picture is decoded at the size it is drawn, whatever the whole would take.
TEST(PictureDecoding, ABandOfATallPictureIsDecodedAtFullSharpness) {
    QImage stripes(750, 30'000, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y) {
        const QRgb colour = (y / 100) % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        std::fill_n(reinterpret_cast<QRgb*>(stripes.scanLine(y)), stripes.width(), colour);
    }
    for (const char* format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = written(stripes, format);
        // Drawn at 608 x 24320 device pixels, a band of 2000 rows from row 12000.
        const net::ImageTarget band{{608, 24'320}, Qt::IgnoreAspectRatio, 2, 12'000, 14'000};
        const QImage image = net::decodedPicture(bytes, band, 32 * 1024 * 1024);
        ASSERT_EQ(image.size(), QSize(608, 2000));
        EXPECT_EQ(image.devicePixelRatio(), 2);
        // Row 12000 of the box is row 14802 of the picture: red from 14800.
        const auto reddish = [&](int y) { return image.pixelColor(300, y).red() > 200; };
        EXPECT_TRUE(reddish(1));
        // 100 rows of the picture are 81 of the box: blue from row 14900, red again from 15000.
        EXPECT_FALSE(reddish(int((14'950 - 14'802) * 0.8107)));
        EXPECT_TRUE(reddish(int((15'050 - 14'802) * 0.8107)));
    }
}
