#include "shell/dib_image.h"

#include <QTest>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using vexil::shell::DibToImage;

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

void Put16(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A header block: BITMAPINFOHEADER, then the extra words (masks or colour
// table entries, as 0x00RRGGBB) exactly as given, so a short table stays
// short.
Bytes Header(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
             std::uint32_t compression = 0, const std::vector<std::uint32_t>& extra = {}) {
  Bytes h;
  Put32(h, 40);
  Put32(h, static_cast<std::uint32_t>(width));
  Put32(h, static_cast<std::uint32_t>(height));
  Put16(h, 1);
  Put16(h, bitCount);
  Put32(h, compression);
  for (int i = 0; i < 5; ++i) Put32(h, 0);
  for (std::uint32_t word : extra) Put32(h, word);
  return h;
}

QImage Convert(const Bytes& header, const Bytes& bits) {
  const std::optional<QImage> image = DibToImage(header, bits);
  if (!image) return QImage();
  return *image;
}

}  // namespace

class DibImageTest : public QObject {
  Q_OBJECT

 private slots:
  void oneBitTakesBothColoursFromTheTable() {
    // White for 0 and black for 1, as Macintosh pictures store them; the
    // bottom row comes first.
    const Bytes bits = {0x80, 0x80, 0, 0, 0x7F, 0x7F, 0, 0};
    const QImage image = Convert(Header(9, 2, 1, 0, {0xFFFFFF, 0x000000}), bits);
    QCOMPARE(image.size(), QSize(9, 2));
    QCOMPARE(image.pixel(0, 1), kBlack);
    QCOMPARE(image.pixel(1, 1), kWhite);
    QCOMPARE(image.pixel(8, 1), kBlack);
    QCOMPARE(image.pixel(0, 0), kWhite);
    QCOMPARE(image.pixel(1, 0), kBlack);
    QCOMPARE(image.pixel(8, 0), kWhite);
  }

  void indexedDepthsUseTheColourTable() {
    // 8 bits: index 3 lies beyond the three entries the block holds.
    QImage image = Convert(Header(4, 1, 8, 0, {0x102030, 0x405060, 0xA0B0C0}), {2, 0, 1, 3});
    QCOMPARE(image.pixel(0, 0), qRgb(0xA0, 0xB0, 0xC0));
    QCOMPARE(image.pixel(1, 0), qRgb(0x10, 0x20, 0x30));
    QCOMPARE(image.pixel(2, 0), qRgb(0x40, 0x50, 0x60));
    QCOMPARE(image.pixel(3, 0), kBlack);
    // 4 bits: the high nibble is the left pixel.
    image = Convert(Header(3, 1, 4, 0, {0, 0x0000FF, 0x00FF00}), {0x21, 0x10, 0, 0});
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(2, 0), qRgb(0, 0, 255));
  }

  void directColour_data() {
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("compression");
    QTest::addColumn<QList<uint>>("masks");
    QTest::addColumn<QByteArray>("pixel");
    QTest::addColumn<uint>("expected");
    const QList<uint> none;
    QTest::newRow("24-bit is blue, green, red")
        << 24 << 0 << none << QByteArray("\x30\x20\x10", 3) << qRgb(0x10, 0x20, 0x30);
    QTest::newRow("16-bit 5-5-5 red")
        << 16 << 0 << none << QByteArray("\x00\x7C", 2) << qRgb(255, 0, 0);
    QTest::newRow("16-bit 5-5-5 lowest steps")
        << 16 << 0 << none << QByteArray("\x21\x04", 2) << qRgb(8, 8, 8);
    QTest::newRow("16-bit 5-5-5 top bit unused")
        << 16 << 0 << none << QByteArray("\xFF\xFF", 2) << qRgb(255, 255, 255);
    QTest::newRow("16-bit 5-6-5 bit fields") << 16 << 3 << QList<uint>{0xF800, 0x07E0, 0x001F}
                                             << QByteArray("\xE0\x07", 2) << qRgb(0, 255, 0);
    QTest::newRow("32-bit is blue, green, red, unused")
        << 32 << 0 << none << QByteArray("\x56\x34\x12\xFF", 4) << qRgb(0x12, 0x34, 0x56);
  }

  void directColour() {
    QFETCH(int, bitCount);
    QFETCH(int, compression);
    QFETCH(QList<uint>, masks);
    QFETCH(QByteArray, pixel);
    QFETCH(uint, expected);
    Bytes bits(pixel.begin(), pixel.end());
    bits.resize(4, 0);
    const std::vector<std::uint32_t> extra(masks.begin(), masks.end());
    const QImage image = Convert(Header(1, 1, static_cast<std::uint16_t>(bitCount),
                                        static_cast<std::uint32_t>(compression), extra),
                                 bits);
    QCOMPARE(image.pixel(0, 0), expected);
  }

  void negativeHeightIsTopDown() {
    const Bytes bits = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0};  // a red row, then a blue one
    QImage image = Convert(Header(1, -2, 24), bits);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(0, 1), qRgb(0, 0, 255));
    image = Convert(Header(1, 2, 24), bits);
    QCOMPARE(image.pixel(0, 1), qRgb(255, 0, 0));
  }

  void rleStreams() {
    const std::vector<std::uint32_t> table = {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // RLE8, 4 x 3: a run of two, end of line; an absolute run of three
    // (padded), end of line; a run far wider than the image, a delta beyond
    // it and an end of bitmap.
    const Bytes rle8 = {2, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 0, 255, 3, 0, 2, 200, 200, 0, 1};
    QImage image = Convert(Header(4, 3, 8, 1, table), rle8);
    QCOMPARE(image.pixel(0, 2), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 2), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(2, 2), kBlack);
    QCOMPARE(image.pixel(0, 1), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(2, 1), kWhite);
    QCOMPARE(image.pixel(3, 1), kBlack);
    QCOMPARE(image.pixel(3, 0), qRgb(0, 0, 255));
    // RLE4: a run alternates its two nibbles; a stream cut inside an
    // absolute run stops there.
    const Bytes rle4 = {3, 0x12, 0, 0, 0, 4, 0x34};
    image = Convert(Header(4, 2, 4, 2, table), rle4);
    QCOMPARE(image.pixel(0, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 1), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(2, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(1, 0), kWhite);
    QCOMPARE(image.pixel(2, 0), kBlack);
  }

  void shortBlocksAreNeverOverRead() {
    // 8-bit 4 x 3 with six of the twelve bytes: the bottom row whole, two
    // pixels of the middle one, nothing of the top.
    const Bytes bits8(6, 1);
    QImage image = Convert(Header(4, 3, 8, 0, {0, 0xFFFFFF}), bits8);
    QCOMPARE(image.pixel(3, 2), kWhite);
    QCOMPARE(image.pixel(1, 1), kWhite);
    QCOMPARE(image.pixel(2, 1), kBlack);
    QCOMPARE(image.pixel(0, 0), kBlack);
    // 24-bit: a pixel with only two of its bytes is not shown.
    image = Convert(Header(2, 1, 24), Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    QCOMPARE(image.pixel(0, 0), kWhite);
    QCOMPARE(image.pixel(1, 0), kBlack);
    // A header block too short for its colour table, and no bits at all.
    image = Convert(Header(2, 1, 8), Bytes{});
    QCOMPARE(image.pixel(0, 0), kBlack);
  }

  void headersThatCannotBeShown_data() {
    QTest::addColumn<QByteArray>("header");
    const auto row = [](const char* name, const Bytes& h) {
      QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(h.data()),
                                        static_cast<qsizetype>(h.size()));
    };
    row("2 bits per pixel", Header(1, 1, 2));
    row("JPEG compression", Header(1, 1, 24, 4));
    row("RLE8 on a 4-bit picture", Header(1, 1, 4, 1));
    row("top-down RLE", Header(1, -1, 8, 1));
    row("negative width", Header(-1, 1, 8));
    row("huge height", Header(1, 0x7FFFFFFF, 8));
    row("header cut short", Bytes(39, 0));
  }

  void headersThatCannotBeShown() {
    QFETCH(QByteArray, header);
    const Bytes h(header.begin(), header.end());
    QVERIFY(!DibToImage(h, Bytes(64, 0)).has_value());
  }

  void alphaOfTheWholePictureIsKeptStraight() {
    // 2 x 2, 24-bit, bottom-up; alpha top row first.
    const Bytes bits = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0,
                        0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0, 0};
    const Bytes alpha = {0, 64, 128, 255};
    const std::optional<QImage> image = DibToImage(Header(2, 2, 24), bits, alpha);
    QVERIFY(image.has_value());
    QVERIFY(image->hasAlphaChannel());
    // Colours as stored, not multiplied by their alpha.
    QCOMPARE(image->pixel(0, 0), qRgba(0x90, 0x80, 0x70, 0));
    QCOMPARE(image->pixel(1, 0), qRgba(0xC0, 0xB0, 0xA0, 64));
    QCOMPARE(image->pixel(0, 1), qRgba(0x30, 0x20, 0x10, 128));
    QCOMPARE(image->pixel(1, 1), qRgba(0x60, 0x50, 0x40, 255));
  }

  void alphaThatDoesNotFitIsIgnored() {
    const Bytes bits(16, 0x55);
    const std::optional<QImage> image = DibToImage(Header(2, 2, 24), bits, Bytes(3, 0));
    QVERIFY(image.has_value());
    QVERIFY(!image->hasAlphaChannel());
    QCOMPARE(image->pixel(0, 0), qRgb(0x55, 0x55, 0x55));
  }

  void emptyPictureHasNothingToDraw() {
    const std::optional<QImage> image = DibToImage(Header(0, 5, 8), Bytes{});
    QVERIFY(image.has_value());
    QVERIFY(image->isNull());
  }
};

QTEST_GUILESS_MAIN(DibImageTest)
#include "dib_image_test.moc"
