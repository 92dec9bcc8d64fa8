// Writes the two demo movies that `make run` opens: a Macintosh resource fork
// (demo.vwm) and a Windows RIFF movie (DEMO.MMM), each with a few pictures of
// every depth its kind stores, drawn so that each depth and palette shows.
//
//   vexil-demo-movies FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/packbits_encoder.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"

namespace {

using namespace vexil::fixtures;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// A warm-to-cool palette of 256 colours, for the movies' own CLUT.
std::vector<std::uint32_t> SunsetColours() {
  std::vector<std::uint32_t> colours;
  for (int k = 0; k < 256; ++k) {
    const auto r = static_cast<std::uint32_t>(255 - k / 2);
    const auto g = static_cast<std::uint32_t>(std::abs(128 - k) + 64) & 0xFF;
    const auto b = static_cast<std::uint32_t>(k);
    colours.push_back(r << 16 | g << 8 | b);
  }
  return colours;
}

// One value 0..255 per pixel: rings around the centre, a picture of any depth
// can take its top bits.
std::uint8_t Rings(int x, int y, int phase) {
  const double dx = x - kWidth / 2.0;
  const double dy = y - kHeight / 2.0;
  return static_cast<std::uint8_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy) * 6 + phase));
}

// Rows of a picture at 1, 4 or 8 bits from 8-bit values, MSB first.
Bytes IndexedRows(int depth, int rowBytes, int phase) {
  Bytes out(static_cast<std::size_t>(rowBytes * kHeight), 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // One bit takes the rings' fourth bit, so that it shows rings too.
      const int value =
          depth == 1 ? Rings(x, y, phase) >> 4 & 1 : Rings(x, y, phase) >> (8 - depth);
      const int bit = x * depth;
      out[static_cast<std::size_t>(y * rowBytes + bit / 8)] |=
          static_cast<std::uint8_t>(value << (8 - depth - bit % 8));
    }
  return out;
}

// 16-bit pixels, 5 bits each of red, green and blue, big-endian.
Bytes Rgb555Rows(int phase) {
  Bytes out;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int r = x * 31 / (kWidth - 1);
      const int g = y * 31 / (kHeight - 1);
      const int b = Rings(x, y, phase) >> 3;
      const auto pixel = static_cast<std::uint16_t>(r << 10 | g << 5 | b);
      PutBE16(out, pixel);
    }
  return out;
}

// 32-bit pixels: an unused byte, then red, green and blue.
Bytes XrgbRows(int phase) {
  Bytes out;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      out.push_back(0);
      out.push_back(Rings(x, y, phase));
      out.push_back(static_cast<std::uint8_t>(x * 255 / (kWidth - 1)));
      out.push_back(static_cast<std::uint8_t>(y * 255 / (kHeight - 1)));
    }
  return out;
}

Bytes MacMovie() {
  std::vector<CastRecord> records;
  std::vector<Resource> resources;
  std::int16_t id = 1025;
  const auto add = [&](int depth, int rowBytes, std::int16_t clutId, Bytes data) {
    records.push_back(BitmapRecord(kWidth, kHeight, static_cast<std::uint16_t>(rowBytes),
                                   static_cast<std::int16_t>(depth), clutId));
    resources.push_back({"BITD", id++, std::move(data)});
  };
  for (int phase = 0; phase < 2; ++phase) {
    add(1, kWidth / 8, 0, IndexedRows(1, kWidth / 8, phase * 20));
    add(4, kWidth / 2, 0, PackBits(IndexedRows(4, kWidth / 2, phase * 20)));
    add(8, kWidth, 0, IndexedRows(8, kWidth, phase * 40));             // system palette
    add(8, kWidth, -2, PackBits(IndexedRows(8, kWidth, phase * 40)));  // grey ramp
    add(8, kWidth, 1, IndexedRows(8, kWidth, phase * 40));             // the movie's CLUT
    add(16, kWidth * 2, 0, Rgb555Rows(phase * 40));
    add(32, kWidth * 4, 0, XrgbRows(phase * 40));
  }
  resources.insert(resources.begin(), {"VWCR", 1024, CastData(records)});
  resources.push_back({"CLUT", 1025, ClutData(SunsetColours())});
  return BuildResourceFork(resources);
}

Bytes RiffMovieBytes() {
  RiffMovie movie;
  std::vector<CastRecord> records;
  std::vector<RiffChunk> pictures;
  std::uint32_t id = 1;
  const auto add = [&](int depth, std::int16_t clutId, int phase) {
    const int rowBytes = (kWidth * depth + 31) / 32 * 4;
    records.push_back(BitmapRecord(kWidth, kHeight, static_cast<std::uint16_t>(rowBytes),
                                   static_cast<std::int16_t>(depth), clutId));
    // DIB rows run bottom-up.
    const Bytes topDown = IndexedRows(depth, rowBytes, phase);
    Bytes rows;
    for (int y = kHeight - 1; y >= 0; --y)
      rows.insert(rows.end(), topDown.begin() + y * rowBytes, topDown.begin() + (y + 1) * rowBytes);
    pictures.push_back(DibChunk(
        id++, {.width = kWidth, .height = kHeight, .bitCount = static_cast<std::uint16_t>(depth)},
        rows));
  };
  for (int phase = 0; phase < 2; ++phase) {
    add(1, 0, phase * 20);
    add(4, 0, phase * 20);
    add(8, 0, phase * 40);
    add(8, -2, phase * 40);
    add(8, 1, phase * 40);
  }
  movie.chunks.push_back(CastChunk(records));
  for (RiffChunk& chunk : pictures) movie.chunks.push_back(std::move(chunk));
  movie.chunks.push_back(ClutChunk(1, SunsetColours()));
  return BuildRiffMovie(movie);
}

bool Write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexil-demo-movies FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!Write(folder / "demo.vwm", MacMovie()) || !Write(folder / "DEMO.MMM", RiffMovieBytes())) {
    std::fprintf(stderr, "vexil-demo-movies: cannot write into %s\n", folder.string().c_str());
    return 1;
  }
  return 0;
}
