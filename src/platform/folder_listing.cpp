// The rules of the file dialog's folder listing that hold on every machine: which entries
// are kept and their order. The reading itself is the machine's (internal/folder_reading.h).
#include "platform/folder_listing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/dos_files.h"
#include "platform/folder_names.h"
#include "platform/history.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_system.h"
#include "platform/internal/folder_reading.h"

namespace booktune::platform {
namespace {

// A name kept, with what orders it: the first eight bytes of its lowered form as a number
// that orders as they do (a shorter name padded with zero bytes), so that most comparisons
// are of two numbers; names alike in those bytes go by LessCaseBlind.
struct Keyed {
  std::uint64_t prefix;
  ListedFolder::Name name;
};

std::uint64_t PrefixKey(std::string_view name) {
  std::uint64_t prefix = 0;
  if (name.size() >= 8) {
    // All eight bytes at once, the first the highest, and A to Z lowered together.
    std::memcpy(&prefix, name.data(), 8);
    if constexpr (std::endian::native == std::endian::little) prefix = __builtin_bswap64(prefix);
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t low7 = prefix & (0x7F * kOnes);
    const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;      // high bit: at least "A"
    const std::uint64_t beyondZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: beyond "Z"
    const std::uint64_t upper = fromA & ~beyondZ & ~prefix & (0x80 * kOnes);
    return prefix | upper >> 2;
  }
  for (size_t k = 0; k < 8; ++k) {
    const unsigned char c = k < name.size() ? static_cast<unsigned char>(name[k]) : 0u;
    prefix = prefix << 8 | (unsigned(c - 'A') < 26u ? c + ('a' - 'A') : c);
  }
  return prefix;
}

// Puts the names in the order of their prefixes, a byte at a time from the last (a radix
// sort: a folder's names come in no order, and comparing them one pair at a time is mostly
// guessed wrong by the processor); a byte that all prefixes share takes no pass, as the
// bits set in some prefix but not in all tell.
void SortByPrefix(std::vector<Keyed>& kept) {
  if (kept.size() < 2) return;
  std::uint64_t any = 0, all = ~std::uint64_t(0);
  for (const Keyed& k : kept) {
    any |= k.prefix;
    all &= k.prefix;
  }
  int shifts[8];
  int passes = 0;
  for (int shift = 0; shift < 64; shift += 8)
    if (((any ^ all) >> shift & 0xFF) != 0) shifts[passes++] = shift;
  // Every pass's counts in one look at the keys.
  std::vector<std::array<std::uint32_t, 256>> counts(size_t(passes), std::array<std::uint32_t, 256>{});
  for (const Keyed& k : kept)
    for (int p = 0; p < passes; ++p) ++counts[size_t(p)][k.prefix >> shifts[p] & 0xFF];
  std::vector<Keyed> spare(kept.size());
  for (int p = 0; p < passes; ++p) {
    std::array<std::uint32_t, 256>& count = counts[size_t(p)];
    std::uint32_t start = 0;
    for (std::uint32_t& c : count) start += std::exchange(c, start);
    for (const Keyed& k : kept) spare[count[k.prefix >> shifts[p] & 0xFF]++] = k;
    kept.swap(spare);
  }
}

class Gatherer final : public FolderReader {
 public:
  Gatherer(const std::string& folder, std::optional<std::string_view> filePattern,
           std::optional<std::string_view> folderPattern)
      : folder_(folder), filePattern_(filePattern), folderPattern_(folderPattern) {
    // Enough for a few hundred names without growing.
    bytes_.reserve(4096);
    files_.reserve(256);
  }

  void Take(std::string_view name, bool directory, bool regular) override {
    if (regular) {
      if (filePattern_ && BrowseMatch(*filePattern_, name)) Keep(files_, name);
    } else if (directory) {
      if (folderPattern_ && BrowseMatch(*folderPattern_, name) && !IsHistoryFolder(name))
        Keep(folders_, name);
    }
  }

  ListedFolder Sorted() {
    ListedFolder listed;
    listed.files = SortedNames(files_);
    listed.folders = SortedNames(folders_);
    listed.bytes = std::move(bytes_);
    return listed;
  }

 private:
  void Keep(std::vector<Keyed>& kept, std::string_view name) {
    kept.push_back({PrefixKey(name), {std::uint32_t(bytes_.size()), std::uint32_t(name.size())}});
    bytes_.append(name);
  }

  // The history folder of the circuit (history.h) is the program's own.
  bool IsHistoryFolder(std::string_view name) const {
    return EqualsCaseBlind(name, kHistoryFolder) && IdentityAt(folder_, true) == IdentityAt(".", true);
  }

  std::vector<ListedFolder::Name> SortedNames(std::vector<Keyed>& kept) const {
    SortByPrefix(kept);
    // Names alike in their first eight lowered bytes are put in order among themselves.
    const auto text = [this](const Keyed& k) {
      return std::string_view(bytes_.data() + k.name.offset, k.name.size);
    };
    for (size_t begin = 0; begin < kept.size();) {
      size_t end = begin + 1;
      while (end < kept.size() && kept[end].prefix == kept[begin].prefix) ++end;
      if (end - begin > 1)
        std::sort(kept.begin() + long(begin), kept.begin() + long(end),
                  [&](const Keyed& a, const Keyed& b) { return LessCaseBlind(text(a), text(b)); });
      begin = end;
    }
    std::vector<ListedFolder::Name> names;
    names.reserve(kept.size());
    for (const Keyed& k : kept) names.push_back(k.name);
    return names;
  }

  const std::string& folder_;
  std::optional<std::string_view> filePattern_, folderPattern_;
  std::string bytes_;
  std::vector<Keyed> files_, folders_;
};

}  // namespace

ListedFolder ListFolderSorted(std::string_view directory, std::optional<std::string_view> filePattern,
                              std::optional<std::string_view> folderPattern) {
  const std::string folder = directory.empty() ? "." : ResolvedPath(directory);
  Gatherer gatherer(folder, filePattern, folderPattern);
  if (!ReadFolder(folder, gatherer)) return {};
  return gatherer.Sorted();
}

}  // namespace booktune::platform
