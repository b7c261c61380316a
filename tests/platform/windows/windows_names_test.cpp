// The platform's Windows side: error codes, names between CP437 and the wide API, and the
// lookups the file system answers case-blind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/folder_names.h"
#include "platform/internal/dos_names.h"
#include "platform/windows/win32.h"
#include "support/table_case.h"
#include "platform/windows/windows_folder_test.h"

namespace booktune::platform {
namespace {

using testing::ForEachCase;
using testing::TestCase;

TEST(WindowsErrorTest, CodesMapToDosNumbers) {
  // Several Windows codes share one DOS number: access denied, sharing, lock and write-protect
  // failures all become 70, so the number alone doesn't tell which one occurred.
  const std::vector<TestCase<DWORD, int>> cases = {
      {ERROR_FILE_NOT_FOUND, 53},   {ERROR_PATH_NOT_FOUND, 76},      {ERROR_BAD_PATHNAME, 76},
      {ERROR_INVALID_DRIVE, 76},    {ERROR_TOO_MANY_OPEN_FILES, 67}, {ERROR_ACCESS_DENIED, 70},
      {ERROR_SHARING_VIOLATION, 70}, {ERROR_LOCK_VIOLATION, 70},     {ERROR_WRITE_PROTECT, 70},
      {ERROR_INVALID_NAME, 52},     {ERROR_FILENAME_EXCED_RANGE, 52}, {ERROR_FILE_EXISTS, 58},
      {ERROR_ALREADY_EXISTS, 58},   {ERROR_DISK_FULL, 61},           {ERROR_HANDLE_DISK_FULL, 61},
      {ERROR_NOT_READY, 71},        {ERROR_NOT_SAME_DEVICE, 74},     {ERROR_HANDLE_EOF, 62},
      {ERROR_CRC, 57},              {ERROR_WRITE_FAULT, 57},         {ERROR_DIR_NOT_EMPTY, 75},
      {ERROR_INVALID_PARAMETER, 75},
  };
  ForEachCase(cases, [](DWORD code, int number) { EXPECT_EQ(DosErrorFromWindows(code), number); });
}

TEST(WindowsErrorTest, ErrorCarriesTheSystemsWordsWithoutTheFullStop) {
  try {
    ThrowWindowsError(ERROR_FILE_NOT_FOUND, "card.inf");
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Number(), 53);
    EXPECT_EQ(error.FileName(), "card.inf");
    // Has to stop the test when it fails, since back() on an empty string is undefined.
    ASSERT_FALSE(error.Reason().empty());
    EXPECT_NE(error.Reason().back(), '.');
    EXPECT_NE(error.Reason().back(), '\n');
    // rfind with position 0 matches only at the start, so this fixes the opening words and leaves
    // the system's own text, which varies with its language, unchecked.
    EXPECT_EQ(std::string(error.what()).rfind("error 53 (File not found) on card.inf", 0), 0u) << error.what();
  }
}

TEST(WindowsNamesTest, Cp437BytesRoundTripThroughTheWideApi) {
  // The literals are split after \x81 and \x9A because a hex escape takes in every hex digit that
  // follows, and the b and e of "ber" are such digits. Byte 0x81 stands for U+00FC, 0x9A for
  // U+00DC and 0xE1 for U+00DF.
  const std::vector<TestCase<std::string, std::wstring>> cases = {
      {"card.inf", L"card.inf"},
      {"\x81" "ber.txt", L"\u00FCber.txt"},  // u with diaeresis
      {"\x9A" "BER\xE1.dat", L"\u00DCBER\u00DF.dat"},
      {"", L""},
  };
  ForEachCase(cases, [](const std::string& bytes, const std::wstring& wide) {
    EXPECT_EQ(WideName(bytes), wide);
    EXPECT_EQ(NarrowName(wide), bytes);
  });
  // This way is lossy: the character becomes a question mark, so the round trip of the table does
  // not hold for such names.
  EXPECT_EQ(NarrowName(L"\u4E2D.txt"), "?.txt");  // no CP437 form
}


TEST_F(WindowsFolderTest, ExistingNamesAreFoundInAnyCaseWithTheirOwnSpelling) {
  std::filesystem::create_directory("Circuit");
  Touch("Circuit\\Card.INF");
  // The result is the spelling on disk, not the one asked for; an empty string means no match.
  EXPECT_EQ(FindCaseBlind(".", "circuit"), "Circuit");
  EXPECT_EQ(FindCaseBlind("circuit", "CARD.inf"), "Card.INF");
  EXPECT_EQ(FindCaseBlind("circuit", "card.ttl"), "");
  EXPECT_EQ(FindCaseBlind("circuit", "card.*"), "");  // a pattern names no file
  FolderListings listings;
  EXPECT_EQ(listings.FindCaseBlind("CIRCUIT", "card.inf"), "Card.INF");

  // Parts that exist take their disk spelling, and a last part not there yet stays as typed. With
  // the folder itself missing, the whole name comes back unchanged.
  EXPECT_EQ(SpellingOnDisk("circuit\\card.inf"), "Circuit\\Card.INF");
  EXPECT_EQ(SpellingOnDisk("CIRCUIT\\new.dat"), "Circuit\\new.dat");
  EXPECT_EQ(SpellingOnDisk("nofolder\\card.inf"), "nofolder\\card.inf");
  // Unlike SpellingOnDisk, this keeps the letter case as typed, although the folder on disk is
  // "Circuit".
  EXPECT_EQ(ResolveDosPath("circuit/card.inf"), std::filesystem::path(L"circuit\\card.inf"));
  EXPECT_EQ(ResolveDosPath("\x81" "ber"), std::filesystem::path(L"\u00FCber"));
  try {
    // The length 9 is given because a string built from the bare literal would end at the NUL and
    // be the valid name "card".
    ResolveDosPath(std::string("card\0.inf", 9));
    ADD_FAILURE() << "a NUL in a name is taken";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Number(), 52);
  }
}

TEST_F(WindowsFolderTest, ListingTellsFoldersFromFilesWithoutTheDotEntries) {
  std::filesystem::create_directory("Sub");
  Touch("card.inf");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(ListFolder(".", entries));
  // Two entries mean that "." and ".." were left out; the check also guards the indexing below.
  ASSERT_EQ(entries.size(), 2u);
  // The order of a listing is not relied on. Comparing bytes puts "Sub" first, as 'S' (83) is
  // below 'c' (99).
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].name, "Sub");
  EXPECT_TRUE(entries[0].directory);
  EXPECT_FALSE(entries[0].regular);
  EXPECT_EQ(entries[1].name, "card.inf");
  EXPECT_TRUE(entries[1].regular);
  // A missing folder is reported by the return value, not by a FileError.
  EXPECT_FALSE(ListFolder("missing", entries));
}

TEST_F(WindowsFolderTest, CurrentDirectoryIsAFullDosName) {
  const std::string current = CurrentDirectory();
  // The shortest full name is a drive root such as C:\, three characters.
  ASSERT_GE(current.size(), 3u);
  EXPECT_TRUE(BeginsWithDrive(current)) << current;
  EXPECT_EQ(current.find('/'), std::string::npos) << current;
  // Converting the wide current path must give the same bytes, so the name is in CP437 like the
  // other narrow names.
  EXPECT_EQ(NarrowName(std::filesystem::current_path().wstring()), current);
}

}  // namespace
}  // namespace booktune::platform
