/*
 * Drives libarchive over a MovieSource. The constructor loads the library, enables one format,
 * registers the callbacks and opens the archive; Next then moves from entry to entry, and Read
 * takes data from the entry Next last reached. A failure at any stage leaves its text in failure_
 * for Problem, and if opening failed, both Next and Read keep failing without touching the
 * library.
 */
#include "container/archive_reader.h"

#include <algorithm>

#include "container/archive_names.h"
#include "container/libarchive_library.h"

namespace vexil {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string OneLine(const char* text) {
  std::string line = text ? text : "";
  const auto cut = line.find_first_of("\r\n");
  if (cut != std::string::npos) line.resize(cut);
  return line;
}

}  // namespace

// libarchive pulls the container's bytes through these, so it reads exactly
// what the source holds.
struct ArchiveReader::Callbacks {
  // Hands libarchive the reader's own buffer, which the next call overwrites. A count of 0 tells
  // it that the input has ended.
  static la_ssize_t Read(struct archive*, void* data, const void** buffer) {
    auto* self = static_cast<ArchiveReader*>(data);
    *buffer = self->buffer_.get();
    return static_cast<la_ssize_t>(self->file_.Read({self->buffer_.get(), kReadChunk}));
  }

  // Reports the distance really moved, cut to what is left: a request for 5000 with 1000 remaining
  // gives 1000. Returning 0 is no error; libarchive then reads its way forward instead.
  static la_int64_t Skip(struct archive*, void* data, la_int64_t request) {
    auto* self = static_cast<ArchiveReader*>(data);
    if (request <= 0) return 0;
    const std::uint64_t step =
        std::min(static_cast<std::uint64_t>(request), self->file_.Remaining());
    if (!self->file_.Seek(self->file_.Tell() + step)) return 0;
    return static_cast<la_int64_t>(step);
  }

  // With SEEK_SET neither test applies and base stays 0. A negative target is rejected before the
  // cast, which would turn it into a huge offset.
  static la_int64_t Seek(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* self = static_cast<ArchiveReader*>(data);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(self->file_.Tell());
    if (whence == SEEK_END) base = static_cast<std::int64_t>(self->size_);
    const std::int64_t target = base + offset;
    if (target < 0 || !self->file_.Seek(static_cast<std::uint64_t>(target))) return ARCHIVE_FATAL;
    return target;
  }
};

// Each early return leaves opened_ false with the reason in failure_, so a caller learns of it
// from the first Next or Read.
ArchiveReader::ArchiveReader(const MovieSource& container, ArchiveKind kind)
    : file_(container), kind_(kind), buffer_(std::make_unique<std::uint8_t[]>(kReadChunk)) {
  if (!file_.is_open()) {
    failure_ = "cannot read the archive's bytes";
    return;
  }
  size_ = file_.Size();
  std::string why;
  la_ = LoadLibArchive(why);
  if (!la_) {
    failure_ =
        "libarchive, which reads zip archives and ISO images, is not available (" + why + ")";
    return;
  }
  archive_ = la_->read_new();
  if (!archive_) {
    failure_ = "out of memory";
    return;
  }
  if (kind == ArchiveKind::Zip)
    la_->support_format_zip(archive_);
  else
    la_->support_format_iso9660(archive_);
  // libarchive keeps this pointer for its callbacks, so the reader must stay at one address for as
  // long as the archive lives. All callbacks are set before open1, which already reads through
  // them.
  la_->set_callback_data(archive_, this);
  la_->set_read_callback(archive_, &Callbacks::Read);
  la_->set_skip_callback(archive_, &Callbacks::Skip);
  la_->set_seek_callback(archive_, &Callbacks::Seek);
  if (la_->open1(archive_) != ARCHIVE_OK) {
    failure_ = OneLine(la_->error_string(archive_));
    if (failure_.empty()) failure_ = "not a readable archive";
    return;
  }
  opened_ = true;
}

ArchiveReader::~ArchiveReader() {
  // archive_ is set only once la_ is loaded, so this one test is enough. It also frees a handle
  // whose open failed.
  if (archive_) la_->read_free(archive_);
}

ArchiveReader::Step ArchiveReader::Next(ArchiveEntry& entry) {
  if (!opened_) return Step::Failed;
  struct archive_entry* header = nullptr;
  const int status = la_->next_header(archive_, &header);
  if (status == ARCHIVE_EOF) return Step::End;
  // A warning still comes with a usable header, so the entry is reported like any other.
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
    failure_ = OneLine(la_->error_string(archive_));
    if (failure_.empty()) failure_ = "the archive is damaged";
    return Step::Failed;
  }
  const char* utf8 = la_->entry_pathname_utf8(header);
  const char* raw = la_->entry_pathname(header);
  // The strings belong to libarchive's entry, so they are copied out here. The raw name is
  // converted only when the library has no UTF-8 form to offer.
  entry.path = utf8 ? utf8 : NameAsUtf8(raw ? raw : "", kind_);
  entry.regular = la_->entry_filetype(header) == AE_IFREG;
  entry.sizeKnown = la_->entry_size_is_set(header) != 0;
  const la_int64_t size = la_->entry_size(header);
  entry.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  entry.encrypted = la_->entry_is_encrypted(header) != 0;
  const char* link = la_->entry_hardlink_utf8(header);
  if (!link) link = la_->entry_hardlink(header);
  entry.hardlinkTo = link ? link : "";
  return Step::Entry;
}

// May return less than dest holds before the end of the entry, so callers loop until 0.
std::int64_t ArchiveReader::Read(std::span<std::uint8_t> dest) {
  if (!opened_) return -1;
  const la_ssize_t got = la_->read_data(archive_, dest.data(), dest.size());
  if (got < 0) {
    failure_ = OneLine(la_->error_string(archive_));
    if (failure_.empty()) failure_ = "an entry's data cannot be read";
    return -1;
  }
  return got;
}

std::string ArchiveReader::Problem() const {
  return failure_;
}

}  // namespace vexil
