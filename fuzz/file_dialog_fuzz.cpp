// The file dialog's readers: its list files (input part 1: files.dat; part 2: the offsets
// of files.idx as blank-separated decimal numbers, any 32-bit value, a trailing piece of a
// record as its last character) and a typed name joined to a folder (parts 3 and 4). Whatever the files hold, an entry
// is one line without its line end; a joined name has no "." or ".." part and no empty one.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "lists/file_dialog.h"
#include "platform/file_error.h"
#include "platform/folder_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 4);
  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("files.dat", parts.texts[0]);
  std::string index;
  std::istringstream offsets(parts.texts[1]);
  long long offset = 0;
  while (offsets >> offset) {
    auto value = std::uint32_t(offset);
    for (int b = 0; b < 4; ++b) index += char((value >> (8 * b)) & 0xFF);
  }
  if (!parts.texts[1].empty() && parts.texts[1].back() == '+') index += 'x';  // a cut record
  fuzzing::PutFile("files.idx", index);
  int records = int(index.size() / 4);
  for (int k = 0; k <= records + 1; ++k) {
    std::string entry = lists::ReadListEntry("files.dat", "files.idx", k);
    FUZZ_CHECK(entry.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(entry.size() <= parts.texts[0].size());
  }

  std::string directory = "/" + parts.texts[2];
  std::string joined = platform::JoinFolderName(directory, parts.texts[3]);
  FUZZ_CHECK(!joined.empty() && joined[0] == '/');
  FUZZ_CHECK(joined.find('\\') == std::string::npos);
  FUZZ_CHECK(joined.find("//") == std::string::npos);
  FUZZ_CHECK(joined == "/" || joined.back() != '/');
  std::string wrapped = joined + "/";
  FUZZ_CHECK(wrapped.find("/./") == std::string::npos && wrapped.find("/../") == std::string::npos);
  return 0;
}
