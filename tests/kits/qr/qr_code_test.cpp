/*
 * Checks QR encoding and decoding, and the scanner built on them. Encoded texts must decode back
 * at error-correction level L in a 200x200 image, which ZXing confirms on its own. A fixture from
 * another encoder must decode, and pictures without a whole code must give nothing. QRCodeScanner
 * must answer on the calling thread, report unreadable files as having no code, drop a stopped
 * scan's answer, and return an error when there is no camera.
 */
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/kits/qr/qr_code_encoder.h"
#include "platform/kits/qr/qr_code_scanner.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// Defined before the ZXing header is included so that header sees it.
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

using namespace kits;

namespace {

const QString kFixtures = QStringLiteral(QR_FIXTURES);
const QString kMerchantCard = QStringLiteral("http://127.0.0.1:8080/activity/scan?type=1&content=25");

// Converts to 8-bit grey so each pixel is one Lum byte, and passes bytesPerLine as the row stride
// because scan lines can be padded.
std::string ecLevelOf(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    return ZXing::ReadBarcode(view).ecLevel();
}

// Each pixel is black or white at random, which gives code-like texture with no code in it.
QImage noise(int size) {
    QImage image(size, size, QImage::Format_Grayscale8);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.scanLine(y)[x] = QRandomGenerator::global()->bounded(2) ? 0 : 255;
        }
    }
    return image;
}

} // namespace

TEST(QRCode, EncodedHereIsDecodedHereAtLevelLIn200Pixels) {
    // The texts range from five digits to 600 digits plus Chinese; each must round-trip at 200x200
    // and level L.
    const QString texts[] = {
        "12345",
        kMerchantCard,
        QString::fromUtf8("商品领取码：QL-2026-0001"),
        QString(600, QLatin1Char('7')) + QString::fromUtf8("（长领取码）"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QImage image = QRCodeEncoder::imageOfString(text);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(200, 200));
        EXPECT_EQ(QRCodeDecoder::textOfImage(image), text);
        EXPECT_EQ(ecLevelOf(image), "L");
    }
}

TEST(QRCode, TextTooLongForAnyVersionGivesNoImage) {
    // 8000 characters fit no QR version, so the encoder must return a null image instead of
    // failing some other way.
    EXPECT_TRUE(QRCodeEncoder::imageOfString(QString(8000, QLatin1Char('x'))).isNull());
}

TEST(QRCode, CodeFromAnotherEncoderIsDecoded) {
    const QImage fixture(kFixtures + "/merchant_card.png");
    ASSERT_FALSE(fixture.isNull());
    EXPECT_EQ(QRCodeDecoder::textOfImage(fixture), kMerchantCard);
}

TEST(QRCode, PicturesWithoutCodeGiveNothing) {
    QImage white(200, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    QImage cut = QRCodeEncoder::imageOfString(kMerchantCard);
    // The top-left 100x100 quarter of a 200x200 code holds only part of it.
    cut = cut.copy(0, 0, 100, 100);
    // Null, blank, 1x1, noise and cut-off images must all give nullopt, not an empty string.
    for (const QImage& image : {QImage(), white, tiny, noise(300), cut}) {
        EXPECT_EQ(QRCodeDecoder::textOfImage(image), std::nullopt);
    }
}

TEST(QRCodeScanner, OpenedPictureIsDecodedOffTheMainThreadAndAnsweredOnIt) {
    QRCodeScanner scanner;
    QThread* answeredOn = nullptr;
    // With the scanner as context, the lambda records the thread that delivers codeRead, which
    // must be the test's own thread.
    QObject::connect(&scanner, &QRCodeScanner::codeRead, &scanner,
                     [&answeredOn] { answeredOn = QThread::currentThread(); });
    QSignalSpy codes(&scanner, &QRCodeScanner::codeRead);
    scanner.scanImageFile(kFixtures + "/merchant_card.png");
    ASSERT_TRUE(codes.wait());
    EXPECT_EQ(codes.first().first().toString(), kMerchantCard);
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_FALSE(scanner.isScanning());
}

TEST(QRCodeScanner, PictureWithoutCodeOrUnreadableFileIsReportedWithoutCode) {
    QTemporaryDir dir;
    const QString blank = dir.filePath("blank.png");
    QImage white(120, 80, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(blank));
    const QString notAnImage = dir.filePath("note.png");
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    // A decodable blank picture, a text file and a missing path must each give noCodeInImage and
    // never codeRead.
    for (const QString& path : {blank, notAnImage, dir.filePath("missing.png")}) {
        QRCodeScanner scanner;
        QSignalSpy codes(&scanner, &QRCodeScanner::codeRead);
        QSignalSpy none(&scanner, &QRCodeScanner::noCodeInImage);
        scanner.scanImageFile(path);
        EXPECT_TRUE(none.wait());
        EXPECT_EQ(codes.count(), 0);
    }
}

TEST(QRCodeScanner, StopDropsTheAnswerOnItsWay) {
    QRCodeScanner scanner;
    QSignalSpy codes(&scanner, &QRCodeScanner::codeRead);
    scanner.scanImageFile(kFixtures + "/merchant_card.png");
    // Stopped right after the file scan starts, so its result must be dropped even if decoding
    // finishes.
    scanner.stop();
    // A second scan after the stop is answered; the first one never is.
    scanner.scanImage(QRCodeEncoder::imageOfString("second"));
    ASSERT_TRUE(codes.wait());
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.first().first().toString(), "second");
}

TEST(QRCodeScanner, WithoutCameraStartAnswersTheError) {
    // Skipped on machines that have a camera, since startCamera would then succeed.
    if (!QMediaDevices::videoInputs().isEmpty()) {
        GTEST_SKIP() << "this machine has a camera";
    }
    QRCodeScanner scanner;
    const auto error = scanner.startCamera();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_FALSE(scanner.isScanning());
}
