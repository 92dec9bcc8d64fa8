/*
 * Finds the coded text of a BinHex file and decodes it in one pass. UnwrapBinHex feeds characters
 * to Decoder::Char, which packs them into bytes; Coded expands the runs, and Emit stores the
 * result and calls Header once the header is complete. From then on want_ holds the exact decoded
 * length, and reaching it ends the decoding. Finish must come last: it checks both fork CRCs and
 * then gives the buffer away.
 */
#include "container/binhex.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "container/crc16_xmodem.h"
#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::string_view kOpening = "(This file must be converted with BinHex";
constexpr std::string_view kAlphabet =
    "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
// How far into the text the opening line is looked for (mail headers and
// notes often come first).
constexpr std::size_t kOpeningSearch = 64 * 1024;
constexpr std::uint8_t kRunMarker = 0x90;

// Maps a character to its 6-bit value, or to -1 outside the alphabet, so one lookup both tests and
// decodes: '!' is 0, '"' is 1 and 'r' is 63.
constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (std::size_t k = 0; k < kAlphabet.size(); ++k)
    values[static_cast<std::uint8_t>(kAlphabet[k])] = static_cast<std::int8_t>(k);
  return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

bool IsBlank(std::uint8_t c) {
  return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

bool AtLineStart(std::span<const std::uint8_t> text, std::size_t at) {
  return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

// Where the coded text starts (just after its ':'), or npos.
std::size_t FindStart(std::span<const std::uint8_t> text) {
  const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
  const std::size_t opening = view.find(kOpening);
  // With an opening line the search starts behind it, so a colon in earlier mail headers is not
  // taken for the start.
  std::size_t from = opening == std::string_view::npos ? 0 : opening + kOpening.size();
  for (std::size_t at = view.find(':', from); at != std::string_view::npos;
       at = view.find(':', at + 1)) {
    if (!AtLineStart(text, at)) continue;
    // Without the opening line only a full line of the alphabet will do.
    if (opening != std::string_view::npos) return at + 1;
    std::size_t run = 0;
    while (at + 1 + run < text.size() && kValues[text[at + 1 + run]] >= 0) ++run;
    // 63 characters and the colon make a line of 64. A shorter run could be ordinary text that
    // happens to start with a colon.
    if (run >= 63) return at + 1;
  }
  return std::string_view::npos;
}

// The decoded file: header fields as they arrive, then the forks.
class Decoder {
 public:
  // cap limits the whole decoded file, header and CRCs included, not just the forks.
  explicit Decoder(std::uint64_t cap) : cap_(cap) {}

  // Takes one coded character; false once decoding has ended (finished or
  // failed).
  bool Char(std::uint8_t c) {
    // The caller must have checked that c is in the alphabet, since -1 would set every bit. Four
    // characters give three bytes: the bits waiting go 6, 12 (a byte out, 4 left), 10 (2 left), 8
    // (none left).
    bits_ = (bits_ << 6) | static_cast<std::uint32_t>(kValues[c]);
    nbits_ += 6;
    if (nbits_ >= 8) {
      nbits_ -= 8;
      Coded(static_cast<std::uint8_t>(bits_ >> nbits_));
      bits_ &= (1u << nbits_) - 1;
    }
    return !done() && problem_.empty();
  }

  bool done() const { return want_ > 0 && out_.size() == want_; }
  const std::string& problem() const { return problem_; }
  // Keeps the first reason, since later ones may only follow from it.
  void Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
  }

  Unwrapped Finish(const std::string& label) {
    Unwrapped result;
    // Being done also guarantees that out_ holds both forks and their CRCs, which the offsets
    // below rely on.
    if (problem_.empty() && !done()) problem_ = "the coded text ends before the file does";
    if (!problem_.empty()) {
      result.problem = problem_;
      return result;
    }
    const std::uint64_t dataStart = headerLength_;
    // The 2 skips the data fork's CRC. With a 5-byte name the header takes 27 bytes, so a 100-byte
    // data fork starts at 27, its CRC is at 127 and the resource fork starts at 129.
    const std::uint64_t resourceStart = dataStart + dataLength_ + 2;
    if (!ForkCrcMatches(dataStart, dataLength_)) {
      result.problem = "the data fork CRC does not match (the file is damaged)";
      return result;
    }
    if (!ForkCrcMatches(resourceStart, resourceLength_)) {
      result.problem = "the resource fork CRC does not match (the file is damaged)";
      return result;
    }
    // The buffer is moved out, so this has to follow the CRC checks. Both forks are ranges of this
    // one buffer.
    const MovieSource decoded = MovieSource::Memory(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(out_)), label);
    WrappedFile file;
    file.data = SubSource(decoded, dataStart, dataLength_);
    if (resourceLength_ > 0) file.resource = SubSource(decoded, resourceStart, resourceLength_);
    result.files.push_back(std::move(file));
    return result;
  }

 private:
  // One byte of the run-length coded stream: "b 0x90 n" is b n times in
  // all, "0x90 0" a literal 0x90.
  void Coded(std::uint8_t b) {
    if (afterMarker_) {
      // Cleared first, so the byte after a marker is taken as a count even when it is 0x90 itself,
      // meaning 144.
      afterMarker_ = false;
      if (b == 0) {
        // Going through Emit makes the literal the byte to repeat: 90 00 90 03 gives three 0x90
        // bytes.
        Emit(kRunMarker);
      } else if (!haveLast_) {
        Fail("a run starts before any byte to repeat");
      } else {
        // Starts at 1 because the byte was already written once: 41 90 05 writes 0x41, then four
        // more. The loop also stops when a header completed inside the run is rejected or the file
        // becomes complete.
        for (int k = 1; k < b && !done() && problem_.empty(); ++k) Emit(last_);
      }
      return;
    }
    if (b == kRunMarker) {
      afterMarker_ = true;
      return;
    }
    Emit(b);
  }

  void Emit(std::uint8_t b) {
    last_ = b;
    haveLast_ = true;
    if (done()) return;  // the padding after the last CRC
    out_.push_back(b);
    if (want_ == 0 && out_.size() == 1) {
      // Name length, name, version, type, creator, flags, two fork
      // lengths, CRC.
      headerLength_ = 1u + out_[0] + 1 + 4 + 4 + 2 + 4 + 4 + 2;
    }
    // Header runs once: it either sets want_ or fails, and a failure stops the decoding.
    if (want_ == 0 && out_.size() == headerLength_) Header();
  }

  // The CRC is checked before the lengths are believed. With a 5-byte name, the data length is at
  // 17, the resource length at 21 and the CRC at 25.
  void Header() {
    const std::span<const std::uint8_t> h(out_);
    const std::size_t n = out_[0];
    if (Crc16Xmodem(h.first(headerLength_ - 2)) != ReadBE16(h, headerLength_ - 2)) {
      Fail("the header CRC does not match (the file is damaged)");
      return;
    }
    dataLength_ = ReadBE32(h, 1 + n + 1 + 10);
    resourceLength_ = ReadBE32(h, 1 + n + 1 + 14);
    // Summed in 64 bits, so two lengths near 4 GB cannot wrap around and slip under the cap. The
    // cap is tested before reserve, so a false length costs no memory.
    const std::uint64_t total = headerLength_ + dataLength_ + 2 + resourceLength_ + 2;
    if (total > cap_) {
      Fail("the forks it declares (" + std::to_string(dataLength_ + resourceLength_) +
           " bytes) are more than its text can hold");
      return;
    }
    want_ = total;
    out_.reserve(static_cast<std::size_t>(total));
  }

  bool ForkCrcMatches(std::uint64_t start, std::uint64_t length) const {
    const std::span<const std::uint8_t> all(out_);
    const auto fork =
        all.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    // The stored CRC follows its fork directly, and an empty fork has one too.
    return Crc16Xmodem(fork) == ReadBE16(all, static_cast<std::size_t>(start + length));
  }

  std::uint64_t cap_;
  std::string problem_;
  std::vector<std::uint8_t> out_;
  std::uint64_t headerLength_ = 0;
  std::uint64_t dataLength_ = 0;
  std::uint64_t resourceLength_ = 0;
  std::uint64_t want_ = 0;  // 0 until the header is known
  std::uint32_t bits_ = 0;
  int nbits_ = 0;
  bool afterMarker_ = false;
  bool haveLast_ = false;
  std::uint8_t last_ = 0;
};

// Returns fewer bytes than most for a short source, and none when it cannot be opened, which
// callers then see as text with no start.
std::vector<std::uint8_t> ReadStart(const MovieSource& source, std::size_t most) {
  MovieFile file(source);
  std::vector<std::uint8_t> bytes(file.is_open() ? std::min<std::uint64_t>(file.Size(), most) : 0);
  bytes.resize(file.is_open() ? file.Read(bytes) : 0);
  return bytes;
}

}  // namespace

bool ProbeBinHex(std::span<const std::uint8_t> head, const MovieSource& source) {
  if (FindStart(head) != std::string_view::npos) return true;
  // A long mail or news header may push the coded text past the head; only
  // text is worth reading further.
  const bool text = std::none_of(head.begin(), head.end(), [](std::uint8_t c) { return c == 0; });
  // A head shorter than kProbeLength is already the whole source, so reading again would find
  // nothing new. A zero byte marks the source as binary.
  if (!text || head.size() < kProbeLength) return false;
  return FindStart(ReadStart(source, kOpeningSearch)) != std::string_view::npos;
}

Unwrapped UnwrapBinHex(const MovieSource& source) {
  const std::uint64_t size = SourceSize(source);
  const std::size_t start = FindStart(ReadStart(source, kOpeningSearch));
  if (start == std::string_view::npos) {
    Unwrapped none;
    none.problem = "no coded text found";
    return none;
  }
  // A text of 1000 bytes may decode to at most 128000, and kBlockCeiling takes over for large
  // ones.
  Decoder decoder(std::min<std::uint64_t>(kBlockCeiling, kBinHexExpansion * size));
  MovieFile file(source);
  // start is an offset in the source itself, because ReadStart read from its beginning. A failure
  // here skips the loop and is reported by Finish.
  if (!file.is_open() || !file.Seek(start)) decoder.Fail("the coded text cannot be read");
  std::array<std::uint8_t, 64 * 1024> chunk{};
  bool going = decoder.problem().empty();
  while (going) {
    const std::size_t got = file.Read(chunk);
    if (got == 0) break;
    for (std::size_t k = 0; k < got && going; ++k) {
      const std::uint8_t c = chunk[k];
      if (IsBlank(c)) continue;
      if (c == ':') {
        // Only stops the reading; whether enough was decoded is for Finish to judge.
        going = false;  // the closing colon
      } else if (kValues[c] < 0) {
        decoder.Fail("a character outside the BinHex alphabet at byte " +
                     std::to_string(file.Tell() - got + k));
        going = false;
      } else {
        // Turns false as soon as the last CRC byte is decoded, so whatever follows it, the closing
        // colon included, is not examined.
        going = decoder.Char(c);
      }
    }
  }
  return decoder.Finish(source.path);
}

}  // namespace vexil
