/*
 * Inflates zlib streams held in memory through a zlib library obtained at run time. Each call
 * builds its own stream object, checks that it started, then feeds it output space until the
 * stream ends, fails or the space is used up. One entry point demands an exact size and probes for
 * surplus output; the other accepts a prefix. On failure both return nothing and fill in the
 * caller's reason.
 */
#include "rifxmovie/afterburner_inflate.h"

#include <algorithm>
#include <array>
#include <limits>

#include "rifxmovie/zlib_library.h"

namespace vexil::rifx {

namespace {

// One inflate stream, ended however the inflating ends.
class Inflater {
 public:
  explicit Inflater(std::span<const std::uint8_t> stored) : zlib_(LoadZlib(missing_)) {
    // A null zlib_ stops here with ok_ false, so the destructor ends only a stream that was really
    // started.
    ok_ = zlib_ && zlib_->inflateInit_(&zs_, ZLIB_VERSION, static_cast<int>(sizeof zs_)) == Z_OK;
    // zlib never writes through next_in.
    zs_.next_in = const_cast<Bytef*>(stored.data());
    zs_.avail_in = static_cast<uInt>(stored.size());
  }
  ~Inflater() {
    if (ok_) zlib_->inflateEnd(&zs_);
  }
  // zlib's internal state belongs to this one z_stream; a copy would end it twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool ok() const { return ok_; }
  // Why it could not start.
  std::string NotStarted() const {
    return zlib_ ? "zlib cannot be started"
                 : "zlib, which inflates compressed movies, is not available (" + missing_ + ")";
  }
  z_stream& stream() { return zs_; }

  // Inflates into out; the zlib result.
  int Into(std::span<std::uint8_t> out) {
    zs_.next_out = out.data();
    zs_.avail_out = static_cast<uInt>(out.size());
    return zlib_->inflate(&zs_, Z_NO_FLUSH);
  }

  std::string Why(int rc) const {
    if (rc == Z_MEM_ERROR) return "not enough memory to inflate it";
    return std::string("its zlib stream is damaged (") + (zs_.msg ? zs_.msg : "no detail") + ")";
  }

 private:
  // Must stay declared before zlib_: members are built in this order, and LoadZlib receives this
  // string while zlib_ is initialised.
  std::string missing_;
  const Zlib* zlib_;
  z_stream zs_{};
  bool ok_ = false;
};

// z_stream counts its input and output in uInt, so a larger size would be truncated by the casts
// in Inflater.
constexpr std::size_t kLargestSpan = std::numeric_limits<uInt>::max();

}  // namespace

std::optional<std::vector<std::uint8_t>> InflateExactly(std::span<const std::uint8_t> stored,
                                                        std::size_t size, std::string& reason) {
  if (stored.size() > kLargestSpan || size > kLargestSpan) {
    reason = "too large to inflate";
    return std::nullopt;
  }
  Inflater inflater(stored);
  if (!inflater.ok()) {
    reason = inflater.NotStarted();
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size);
  std::size_t made = 0;
  int rc = Z_OK;
  // One call may stop early, so each pass continues after the bytes already made. With size 0 the
  // loop is skipped and the one-byte probe below decides.
  while (made < size && rc == Z_OK) {
    rc = inflater.Into(std::span(out).subspan(made));
    made = size - inflater.stream().avail_out;
  }
  if (rc == Z_STREAM_END) {
    if (made == size) return out;
    reason = "it inflates to " + std::to_string(made) + " bytes, fewer than the " +
             std::to_string(size) + " its map states";
    return std::nullopt;
  }
  if (rc != Z_OK && rc != Z_BUF_ERROR) {
    reason = inflater.Why(rc);
    return std::nullopt;
  }
  // Reached with Z_BUF_ERROR: no progress was possible although room was left, so the input ran
  // out.
  if (made < size) {
    reason = "its zlib stream ends after " + std::to_string(made) + " of the " +
             std::to_string(size) + " bytes its map states";
    return std::nullopt;
  }
  // Every stated byte is made: the stream must end here, not give more.
  std::array<std::uint8_t, 1> extra{};
  // Filling out exactly can leave the end of the stream unread, with rc still Z_OK. Another call
  // with one spare byte lets zlib reach Z_STREAM_END; success requires that byte to stay unused.
  rc = inflater.Into(extra);
  if (rc == Z_STREAM_END && inflater.stream().avail_out == extra.size()) return out;
  if (inflater.stream().avail_out == 0) {
    reason = "it inflates to more than the " + std::to_string(size) + " bytes its map states";
  } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
    reason =
        "its zlib stream does not end after the " + std::to_string(size) + " bytes its map states";
  } else {
    reason = inflater.Why(rc);
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> InflateFirst(std::span<const std::uint8_t> stored,
                                                      std::size_t limit, std::string& reason) {
  if (stored.size() > kLargestSpan || limit > kLargestSpan) {
    reason = "too large to inflate";
    return std::nullopt;
  }
  Inflater inflater(stored);
  if (!inflater.ok()) {
    reason = inflater.NotStarted();
    return std::nullopt;
  }
  // Grown a step at a time, so that a short stream never costs the limit.
  constexpr std::size_t kStep = 16 * 1024;
  std::vector<std::uint8_t> out;
  while (out.size() < limit) {
    const std::size_t had = out.size();
    // A limit of 40000 gives steps of at most 16384, 16384 and 7232 bytes.
    const std::size_t step = std::min(kStep, limit - had);
    out.resize(had + step);
    const int rc = inflater.Into(std::span(out).subspan(had));
    // Drops the unfilled tail, so out.size() again counts only real bytes and the next pass
    // appends directly after them.
    out.resize(had + step - inflater.stream().avail_out);
    if (rc == Z_STREAM_END) return out;
    if (rc == Z_BUF_ERROR && inflater.stream().avail_in == 0) {
      reason = "its zlib stream is cut short";
      return std::nullopt;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      reason = inflater.Why(rc);
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace vexil::rifx
