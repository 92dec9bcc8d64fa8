// Each BITD decoder on synthetic artwork, measured three ways in one run:
// the whole decoder call (the file read from the page cache and the blocks
// included), the unpacking and row kernel alone on buffers in memory, and
// memcpy of the same output size, the limit. The 8-bit PackBits stream is
// also decoded by libtiff's decoder, against flat unpacking of the same
// stream into the same size. Throughput is output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "artwork.h"
#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "fixtures/packbits_encoder.h"
#include "macmovie/bitd_decoders.h"
#include "macmovie/packbits.h"
#include "tiff_memory.h"

namespace vexil::bench {
namespace {

struct Case {
  const char* name;
  BitdDecoder decoder;
  RowForm form;
  std::size_t depth;
  bool packed;
  bool standardReading;
  std::size_t width, height;
};

constexpr Case kCases[] = {
    {"Unpack1Raw/640x480", Unpack1Raw, RowForm::Copy, 1, false, false, 640, 480},
    {"Unpack1Packed/640x480", Unpack1Packed, RowForm::Copy, 1, true, false, 640, 480},
    {"Unpack4Packed/640x480", Unpack4Packed, RowForm::Copy, 4, true, false, 640, 480},
    {"Unpack8Raw/640x480", Unpack8Raw, RowForm::Copy, 8, false, false, 640, 480},
    {"Unpack8Packed/640x480", Unpack8Packed, RowForm::Copy, 8, true, true, 640, 480},
    {"Unpack16Raw/640x480", Unpack16Raw, RowForm::Rgb555Fill, 16, false, false, 640, 480},
    {"Unpack16Raw/1024x768", Unpack16Raw, RowForm::Rgb555Fill, 16, false, false, 1024, 768},
    {"Unpack16Packed/640x480", Unpack16Packed, RowForm::Rgb555Shift, 16, true, false, 640, 480},
    {"Unpack16Packed/1024x768", Unpack16Packed, RowForm::Rgb555Shift, 16, true, false, 1024, 768},
    {"Unpack32Raw/640x480", Unpack32Raw, RowForm::Xrgb, 32, false, false, 640, 480},
    {"Unpack32Raw/1024x768", Unpack32Raw, RowForm::Xrgb, 32, false, false, 1024, 768},
    {"Unpack32Packed/640x480", Unpack32Packed, RowForm::Xrgb, 32, true, false, 640, 480},
    {"Unpack32Packed/1024x768", Unpack32Packed, RowForm::Xrgb, 32, true, false, 1024, 768},
};

// The data of one case, made once and kept for the whole run.
struct Prepared {
  explicit Prepared(const Case& c)
      : art(MakeArtwork(c.width, c.height, c.depth)),
        stream(c.packed ? fixtures::PackBits(art.rows) : art.rows),
        shape(ShapeOfRow(c.form, c.width, c.depth)),
        outSize(shape.stride * c.height),
        path((std::filesystem::temp_directory_path() /
              ("vexil-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".bitd"))
                 .string()) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()),
               static_cast<std::streamsize>(stream.size()));
  }
  ~Prepared() { std::filesystem::remove(path); }
  Artwork art;
  std::vector<std::uint8_t> stream;
  RowShape shape;
  std::size_t outSize;
  std::string path;
};

void Report(benchmark::State& state, const Prepared& p, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["stream_bytes"] = static_cast<double>(p.stream.size());
}

void DecoderCall(benchmark::State& state, const Case& c, const Prepared& p) {
  ViewerDocument doc;
  doc.PicWidth = static_cast<std::int16_t>(c.width);
  doc.PicHeight = static_cast<std::int16_t>(c.height);
  doc.RowBytes = static_cast<std::int16_t>(p.art.rowBytes);
  MovieFile file(p.path, MovieFile::Mode::Read);
  const auto n = static_cast<std::uint32_t>(p.stream.size());
  for (auto _ : state) {
    file.Seek(0);
    if (!c.decoder(doc, file, n)) state.SkipWithError("decoder failed");
    benchmark::DoNotOptimize(doc.hDibBits.data());
  }
  Report(state, p, p.outSize);
}

void Kernel(benchmark::State& state, const Case& c, const Prepared& p) {
  std::vector<std::uint8_t> unpacked(p.art.rows.size());
  std::vector<std::uint8_t> out(p.outSize);
  const DibRows target{out, p.art.rowBytes, c.height, p.shape.stride, p.shape.units};
  for (auto _ : state) {
    std::span<const std::uint8_t> rows = p.stream;
    if (c.packed && c.form == RowForm::Copy) {
      // Copied rows are unpacked straight into the output, as the decoder does.
      if (c.standardReading)
        UnpackRowsStandard(p.stream, target);
      else
        UnpackRowsLongRuns(p.stream, target);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
      continue;
    }
    if (c.packed) {
      const std::size_t filled = c.standardReading ? UnpackBitsStandard(p.stream, unpacked)
                                                   : UnpackBitsLongRuns(p.stream, unpacked);
      std::memset(unpacked.data() + filled, 0, unpacked.size() - filled);
      rows = unpacked;
    }
    LayRows(c.form, rows, p.art.rowBytes, c.height, p.shape, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, p, p.outSize);
}

void Memcpy(benchmark::State& state, const Prepared& p) {
  // Source and destination in one buffer, half a page apart in their low
  // address bits, so that the copy is not slowed by 4K aliasing.
  std::size_t gap = p.outSize + 64;
  gap += (2048 + 4096 - gap % 4096) % 4096;
  std::vector<std::uint8_t> buffer(gap + p.outSize, 1);
  std::uint8_t* from = buffer.data();
  std::uint8_t* to = buffer.data() + gap;
  for (auto _ : state) {
    std::memcpy(to, from, p.outSize);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
  Report(state, p, p.outSize);
}

// Unpacking alone and libtiff's decoder: the same stream into the same
// unpacked size.
void UnpackOnly(benchmark::State& state, const Prepared& p) {
  std::vector<std::uint8_t> unpacked(p.art.rows.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(UnpackBitsStandard(p.stream, unpacked));
    benchmark::ClobberMemory();
  }
  Report(state, p, unpacked.size());
}

void LibTiff(benchmark::State& state, const Case& c, const Prepared& p) {
  TiffStrip tiff(p.stream, static_cast<std::uint32_t>(c.width),
                 static_cast<std::uint32_t>(c.height));
  std::vector<std::uint8_t> unpacked(p.art.rows.size());
  if (tiff.Decode(unpacked) != static_cast<std::int64_t>(unpacked.size()) ||
      unpacked != p.art.rows) {
    state.SkipWithError("libtiff did not decode the stream");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(tiff.Decode(unpacked));
    benchmark::ClobberMemory();
  }
  Report(state, p, unpacked.size());
}

std::vector<std::unique_ptr<Prepared>>& Store() {
  static std::vector<std::unique_ptr<Prepared>> store;
  return store;
}

void RegisterAll() {
  for (const Case& c : kCases) {
    Store().push_back(std::make_unique<Prepared>(c));
    const Prepared& p = *Store().back();
    const std::string name = c.name;
    benchmark::RegisterBenchmark((name + "/call").c_str(), DecoderCall, c, std::cref(p));
    benchmark::RegisterBenchmark((name + "/kernel").c_str(), Kernel, c, std::cref(p));
    benchmark::RegisterBenchmark((name + "/memcpy").c_str(), Memcpy, std::cref(p));
    if (c.decoder == Unpack8Packed) {
      benchmark::RegisterBenchmark((name + "/unpack").c_str(), UnpackOnly, std::cref(p));
      benchmark::RegisterBenchmark((name + "/libtiff").c_str(), LibTiff, c, std::cref(p));
    }
  }
}

}  // namespace
}  // namespace vexil::bench

int main(int argc, char** argv) {
  vexil::bench::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vexil::bench::Store().clear();
  return 0;
}
