// Damaged and hostile disk images: each ends with one clear problem, never a
// hang, a crash or a read outside the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "core/disk_image_checks.h"
#include "core/viewer_movies.h"
#include "document/byte_order.h"
#include "fixtures/disk_image_builder.h"
#include "fixtures/hfs_tools.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::HfsImageMaker;
using fixtures::MovieKind;
using fixtures::ReadFileBytes;
using fixtures::SetBE16;
using fixtures::SetBE32;
using fixtures::TempDir;
using fixtures::WriteFileBytes;

// Where the pieces worth spoiling lie in a small fresh volume, whose catalog
// is one run of blocks with a single leaf.
struct Layout {
  // The master directory block follows the two 512-byte boot blocks of an HFS volume.
  static constexpr std::size_t kMdb = 1024;
  std::uint16_t blocks = 0;
  std::size_t catalog = 0;  // the header node
  // A node number within the catalog file, whereas catalog and leaf are byte offsets into the
  // image.
  std::uint32_t firstLeaf = 0;
  std::size_t leaf = 0;
  // The key of a record in the leaf, found by its name.
  std::size_t KeyOf(const Bytes& image, const std::string& name) const {
    // A key stores its name as a length byte and then the letters, so the length is part of the
    // pattern. The first match is the record wanted: a folder's name stands again in its thread
    // record, but HFS sorts that later, under the folder's own ID.
    Bytes pattern{static_cast<std::uint8_t>(name.size())};
    pattern.insert(pattern.end(), name.begin(), name.end());
    const auto from = image.begin() + static_cast<long>(leaf);
    const auto at = std::search(from, from + 512, pattern.begin(), pattern.end());
    EXPECT_NE(at, from + 512) << name << " is not in the leaf";
    // The match begins at the name's length byte. Before it come the key length, a reserved byte
    // and the four-byte parent ID, six bytes in all.
    return static_cast<std::size_t>(at - image.begin()) - 6;
  }
  // The data of that record.
  std::size_t DataOf(const Bytes& image, const std::string& name) const {
    const std::size_t key = KeyOf(image, name);
    // The key length does not count its own byte, and data starts at an even offset. "Intro" has a
    // key length of 11, so its data is at key + 12; "Movies" has 12, and 13 is rounded up to 14.
    return key + ((1 + image[key] + 1) & ~std::size_t{1});
  }
};

// Call this on the sound image only, as it believes every field it reads. The offsets stay right
// for the spoiled copies because each copy starts out identical.
Layout LayoutOf(const Bytes& image) {
  Layout layout;
  const auto mdb = std::span(image).subspan(Layout::kMdb, 512);
  layout.blocks = ReadBE16(mdb, 18);
  const std::size_t blockSize = ReadBE32(mdb, 20);
  // The start of the allocation blocks is counted in 512-byte sectors, whatever the allocation
  // block size.
  const std::size_t blocksStart = std::size_t{ReadBE16(mdb, 28)} * 512;
  // Offset 150 holds the first block of the catalog's first run; the later runs are ignored, which
  // is why the catalog must lie in one piece.
  layout.catalog = blocksStart + ReadBE16(mdb, 150) * blockSize;
  // The header record follows the node's 14-byte descriptor, and the first leaf's number is 10
  // bytes into that record.
  layout.firstLeaf = ReadBE32(image, layout.catalog + 14 + 10);
  layout.leaf = layout.catalog + layout.firstLeaf * 512;
  return layout;
}

// One kind of damage: spoil changes a private copy of the image in place, and problem is the
// message expected without its "HFS volume: " prefix.
struct Spoiled {
  const char* what;
  std::function<void(Bytes&, const Layout&)> spoil;
  std::string problem;  // the one problem expected
};

// The same sound volume as hfsutils makes it and as made by hand.
std::vector<std::pair<std::string, Bytes>> SoundVolumes(const fs::path& dir) {
  const Bytes movie = fixtures::MovieBytes(MovieKind::ResourceFork, 2);
  std::vector<std::pair<std::string, Bytes>> volumes = {
      {"hand-made",
       fixtures::BuildHfsVolume({{.folders = {"Movies"}, .name = "Intro", .resource = movie}})}};
  // Without hfsutils a local run checks the hand-made volume alone, while in CI its absence fails
  // the test, so the second volume cannot drop out unnoticed.
  if (fixtures::HaveHfsutils()) {
    const fs::path made = dir / "sound.dsk";
    HfsImageMaker maker(made, 800);
    maker.Folder(":Movies").Forks(":Movies:Intro", {}, movie);
    EXPECT_TRUE(maker.Finish());
    volumes.emplace_back("hfsutils", ReadFileBytes(made));
  } else if (fixtures::InCi()) {
    ADD_FAILURE() << "hfsutils is not installed (in CI)";
  }
  return volumes;
}

// Spoils one copy of the volume per row. The sound volume must first give its one movie, or a
// problem found later could not be put down to the damage.
void ExpectOneProblemEach(const fs::path& dir, const Bytes& sound) {
  const Layout layout = LayoutOf(sound);
  {
    const fs::path path = dir / "sound.dsk";
    WriteFileBytes(path, sound);
    ASSERT_EQ(FindMovies(path.string()).movies.size(), 1u);
  }
  const std::string leaf = "node " + std::to_string(layout.firstLeaf);
  const Spoiled cases[] = {
      {"a leaf chain that loops",
       [](Bytes& b, const Layout& l) { SetBE32(b, l.leaf, l.firstLeaf); },
       "catalog leaf chain loops back to " + leaf},
      {"a first leaf beyond the catalog",
       [](Bytes& b, const Layout& l) { SetBE32(b, l.catalog + 14 + 10, 60000); },
       "catalog node 60000 lies beyond the end of its file"},
      {"a leaf that is not one", [](Bytes& b, const Layout& l) { b[l.leaf + 8] = 0; },
       "catalog " + leaf + " in the leaf chain is no leaf"},
      {"a record count beyond the node",
       [](Bytes& b, const Layout& l) { SetBE16(b, l.leaf + 10, 300); },
       "catalog " + leaf + " claims 300 records"},
      {"a record offset beyond the node",
       [](Bytes& b, const Layout& l) { SetBE16(b, l.leaf + 510, 600); },
       "catalog " + leaf + " has a record outside the node"},
      {"a last record that ends inside the offset table",
       [](Bytes& b, const Layout& l) {
         // The free-space offset, where the last record ends, stands first
         // in the table at the node's end; it is moved past its own place.
         const std::size_t table = 512 - 2 * (std::size_t{ReadBE16(b, l.leaf + 10)} + 1);
         // With 6 records the table has 7 two-byte offsets and starts at 512 - 14 = 498. The last
         // record is then made to end at 500, still inside the node but two bytes into the table.
         SetBE16(b, l.leaf + table, static_cast<std::uint16_t>(table + 2));
       },
       "catalog " + leaf + " has a record outside the node"},
      {"nodes of another size",
       [](Bytes& b, const Layout& l) { SetBE16(b, l.catalog + 14 + 18, 1024); },
       "catalog has nodes of 1024 bytes, not 512"},
      {"catalog blocks beyond the volume",
       [](Bytes& b, const Layout& l) { SetBE16(b, Layout::kMdb + 150, l.blocks - 2); },
       "the catalog has blocks beyond the end of the volume"},
      {"a fork beyond the volume",
       [](Bytes& b, const Layout& l) { SetBE16(b, l.DataOf(b, "Intro") + 86, 0xFF00); },
       "the resource fork of \"Movies/Intro\" has blocks beyond the end of the volume"},
      {"a fork longer than the volume",
       [](Bytes& b, const Layout& l) { SetBE32(b, l.DataOf(b, "Intro") + 36, 0xFFFFFFFF); },
       "the resource fork of \"Movies/Intro\" is longer than the volume"},
      {"a fork missing its overflow runs",
       [](Bytes& b, const Layout& l) {
         const std::size_t lengthAt = l.DataOf(b, "Intro") + 36;
         // Rounds the length up to whole 512-byte sectors and adds one byte: 1000 becomes 1024,
         // then 1025. The fork now needs a block that none of its runs supplies, though it is
         // still far shorter than the volume.
         SetBE32(b, lengthAt, (ReadBE32(b, lengthAt) + 511) / 512 * 512 + 1);
       },
       "the resource fork of \"Movies/Intro\" is missing some of its blocks"},
      {"a name longer than 31", [](Bytes& b, const Layout& l) { b[l.KeyOf(b, "Intro") + 6] = 40; },
       "a name is longer than 31 characters"},
      {"a folder that is its own parent",
       [](Bytes& b, const Layout& l) {
         const std::size_t key = l.KeyOf(b, "Movies");
         // The parent ID in the folder's key is replaced by the folder's own ID from its data, so
         // a walk up from "Intro" would never reach the root.
         SetBE32(b, key + 2, ReadBE32(b, l.DataOf(b, "Movies") + 6));
       },
       "folders nest more than 64 deep, or in a loop"},
      {"an image cut short", [](Bytes& b, const Layout& l) { b.resize(l.leaf + 512); },
       "the catalog has blocks beyond the end of the image"},
      {"an HFS Plus volume",
       [](Bytes& b, const Layout&) {
         // Only the signature and the version after it change. The HFS structures behind them stay
         // sound, so the refusal has to come from the signature.
         SetBE16(b, Layout::kMdb, 0x482B);
         SetBE16(b, Layout::kMdb + 2, 4);
       },
       "HFS Plus volumes are not supported"},
      {"HFS Plus inside an HFS wrapper",
       [](Bytes& b, const Layout&) { SetBE16(b, Layout::kMdb + 124, 0x482B); },
       "HFS Plus volumes are not supported"},
      {"an MFS volume", [](Bytes& b, const Layout&) { SetBE16(b, Layout::kMdb, 0xD2D7); },
       "MFS volumes are not supported"},
  };
  for (const Spoiled& row : cases) {
    SCOPED_TRACE(row.what);
    // A fresh copy for each row keeps one damage from hiding or adding to another.
    Bytes image = sound;
    row.spoil(image, layout);
    const fs::path path = dir / "spoiled.dsk";
    WriteFileBytes(path, image);
    const FoundMovies found = FindMovies(path.string());
    EXPECT_TRUE(found.container);
    // Comparing the whole list demands exactly one problem, so a second message about the same
    // damage fails too.
    EXPECT_EQ(found.problems, std::vector<std::string>{"HFS volume: " + row.problem});
  }
}

TEST(HostileHfsVolume, EachDamageEndsWithOneClearProblem) {
  const TempDir dir;
  for (const auto& [maker, sound] : SoundVolumes(dir.path())) {
    SCOPED_TRACE(maker);
    ExpectOneProblemEach(dir.path(), sound);
  }
}

// 66 folders are two more than the 64 allowed. "Shallow" lies in the root of the same volume and
// must still be found, so the refusal costs only the movie that is too deep.
TEST(HostileHfsVolume, FoldersNestedTooDeeplyAreRefused) {
  const Bytes movie = fixtures::MovieBytes(MovieKind::ResourceFork, 1);
  const fixtures::TempFile volume(
      fixtures::BuildHfsVolume({
          {.folders = std::vector<std::string>(66, "d"), .name = "Intro", .resource = movie},
          {.name = "Shallow", .resource = movie},
      }),
      "deep.dsk");
  const fs::path image = volume.path();
  const FoundMovies found = FindMovies(image.string());
  EXPECT_EQ(fixtures::InnerPaths(found), std::vector<std::string>{"Shallow"});
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"HFS volume: folders nest more than 64 deep, or in a loop"});
}

// Partition maps and DiskCopy headers that claim what the file does not hold.
TEST(HostileDiskWrappers, ClaimsBeyondTheFileEndWithAProblem) {
  Bytes volume(64 * 1024, 0);  // no volume at all, only room for one
  struct Row {
    const char* what;
    Bytes image;
    std::string problem;
  };
  Bytes manyEntries = fixtures::WithApplePartitionMap(volume);
  // The first map entry is at byte 512, and each entry repeats the count of entries at its offset
  // 4.
  SetBE32(manyEntries, 512 + 4, 100000);
  Bytes missingEntry = fixtures::WithApplePartitionMap(volume);
  SetBE32(missingEntry, 512 + 4, 5);
  // Entry 2 is at byte 1024 with its type at offset 48. Left as an HFS partition, it would add a
  // problem of its own, since the volume is all zeros, and the row expects only the missing entry.
  missingEntry[1024 + 48 + 6] = 'F';  // "Apple_FFS": no volume to look for
  Bytes farPartition = fixtures::WithApplePartitionMap(volume);
  // At 512 bytes a block this start is about a terabyte in, too far for a 32-bit byte offset, so
  // the position must be worked out in a wider type to be seen as outside the file.
  SetBE32(farPartition, 1024 + 8, 0x7FFFFFFF);
  Bytes shortDisk = fixtures::DiskCopy42Image(volume);
  // Only the tail goes; the header still claims the full disk size.
  shortDisk.resize(shortDisk.size() - 4096);
  const Row rows[] = {
      {"an absurd entry count", manyEntries,
       "Apple partition map: the partition map claims 100000 entries"},
      {"an entry that is missing", missingEntry,
       "Apple partition map: partition map entry 3 is missing"},
      {"a partition beyond the file", farPartition,
       "Apple partition map: HFS partition 2 holds no volume"},
      {"a DiskCopy disk with no volume", fixtures::DiskCopy42Image(volume),
       "DiskCopy 4.2 image: the disk holds no Macintosh volume"},
      {"a DiskCopy image cut short", shortDisk,
       "DiskCopy 4.2 image: the disk holds no Macintosh volume"},
  };
  const TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path path = dir.path() / "image";
    WriteFileBytes(path, row.image);
    const FoundMovies found = FindMovies(path.string());
    EXPECT_TRUE(found.movies.empty());
    EXPECT_EQ(found.problems, std::vector<std::string>{row.problem});
  }
}

}  // namespace
}  // namespace vexil
