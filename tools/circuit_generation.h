// Writes a whole simulation folder with one realistic circuit in it: the main folder's
// zab.cnf and card.lgs, the plug-in folder with its help file, and the circuit folder with
// its card list, wrestler database, heat, injury, queue and title files and the five card
// families. The same seed gives the same files, byte for byte. Used by the circuit
// generator tool, the tests and the benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/card_files.h"
#include "circuit/number_lines.h"
#include "config/config_store.h"
#include "help_file.h"
#include "platform/text_rules.h"

namespace booktune::tools {

// Counts may be 0 but not negative, and the circuit must be a plain folder name; GenerateCircuit
// checks both before it writes anything.
struct CircuitOptions {
  std::filesystem::path out;     // the simulation's main folder
  std::string circuit = "tgu";   // folder name of the circuit inside it
  int cards = 60;
  int wrestlers = 40;
  int titles = 6;
  // The same seed repeats the files only with the other options unchanged too, because the counts
  // decide how many numbers are drawn before the later files.
  std::uint64_t seed = 1;
};

// What was generated, for callers that check against it.
struct GeneratedCircuit {
  std::filesystem::path circuitFolder;
  std::string circuitName;
  std::vector<std::string> wrestlerNames;  // by record number, from index 0
  // Push runs from 1 to 100 and heat from 1 to 10; contract holds the codes of ContractCode, which
  // can be negative. Index r belongs to record number r + 1.
  std::vector<int> push, contract, heat;   // by record number, from index 0
  std::vector<std::string> titleNames;     // from index 0
  std::vector<std::string> cardNames;      // from index 0
};

namespace generation {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Steps the state by an odd constant, with unsigned arithmetic wrapping at 64 bits, and mixes a
  // copy of it into the result. The state itself stays unmixed. Every draw moves the sequence on,
  // so adding or removing one anywhere changes all that is generated after it.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included.
  int Between(int low, int high) {
    // Between(1, 100) takes the remainder by 100, which is 0 to 99, and adds 1. High must not be
    // below low, since the size of the range is the divisor.
    return low + int(Next() % std::uint64_t(high - low + 1));
  }
  // Chance(25) is true for the draws 1 to 25 of 100. It uses up one draw whatever the outcome.
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  // The list must not be empty, because its size is the divisor. The result refers into the list
  // and stays valid only as long as the list does.
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[size_t(Next() % from.size())];
  }

 private:
  std::uint64_t state_;
};

// Collects a file's text with CR LF line ends and writes it in one go.
class TextFile {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void Number(int value) { Line(circuit::NumberLine(value)); }
  // Binary mode keeps the CR LF ends as collected; in text mode Windows would expand the LF again
  // and write CR CR LF. A file that cannot be opened is reported by the same check after the
  // write, because the failed open leaves the stream in an error state.
  void WriteTo(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text_.data(), std::streamsize(text_.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  // Gives direct access for content that already has its own line ends, such as the help file,
  // which WriteMainFolder assigns whole.
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

inline const std::vector<std::string>& FirstNames() {
  static const std::vector<std::string> names = {
      "Abel", "Bram", "Cale", "Dorian", "Emmett", "Fabian", "Gideon", "Hollis", "Ignatz", "Jasper",
      "Kelvin", "Lucan", "Milo", "Nestor", "Orrin", "Piers", "Quill", "Rowan", "Silas", "Thaddeus",
      "Ulric", "Vance", "Wendel", "Xavi", "Yorick", "Zebulon", "Alaric", "Boris", "Cyrus",
      "Dunstan", "Elmo", "Ferris", "Gus", "Horace", "Ivo", "Jules", "Kip", "Lyle", "Mort", "Ned",
      "Osric", "Percy", "Reuben", "Sol", "Tobin", "Umberto", "Vasco", "Wilbur", "Yusuf", "Zeke",
      "Anselm", "Benno", "Clem", "Desmond", "Egon", "Floyd", "Grady", "Hamish", "Idris", "Jethro"};
  return names;
}

// With 60 first and 60 last names there are 3600 pairs. The step in WrestlerNames depends on that
// number, so a change in the length of either list needs a new look at the step. Manager names are
// drawn from this list as well.
inline const std::vector<std::string>& LastNames() {
  static const std::vector<std::string> names = {
      "Ashgrove", "Blackmere", "Coldbrook", "Dravenhall", "Elmsworth", "Fenwhistle", "Gallowmere",
      "Hollowbeck", "Inglethorn", "Jorvane", "Kettleby", "Larkspur", "Marrowdale", "Netherby",
      "Oakhurst", "Pellingham", "Quarrington", "Ravensworth", "Stonecastle", "Thistlewood",
      "Underhay", "Vexmoor", "Wexcombe", "Yarrowby", "Zellwood", "Brackenridge", "Cinderholt",
      "Dunkerley", "Eastmarch", "Flintlock", "Grimsdale", "Harrowgate", "Kilbarron", "Lockhaven",
      "Mossbank", "Northcote", "Orchardson", "Pendlebury", "Quickwater", "Rookwood", "Saltmarsh",
      "Tarrant", "Umberfield", "Valemont", "Wolfhollow", "Amberley", "Bellweather", "Crowhurst",
      "Dewberry", "Emberton", "Foxmoor", "Gravesend", "Hazelrigg", "Ivybridge", "Juniper",
      "Kingsmere", "Lanternhill", "Mirefield", "Nettlefold", "Oxbury"};
  return names;
}

// The canonical belts first: the second is contained in the third, as happens in real
// title lists, so that renaming can be tried on overlapping names.
inline const std::vector<std::string>& TitleNameStock() {
  // Titles are taken from the front, so any circuit with three or more of them contains the
  // overlapping pair.
  static const std::vector<std::string> names = {
      "World Heavyweight Championship", "Television Title", "World Television Title",
      "Tag Team Championship", "National Heavyweight Title", "Cruiserweight Championship",
      "Hardcore Title", "European Championship", "Light Heavyweight Title",
      "Women's Championship", "Six-Man Tag Titles", "Continental Title"};
  return names;
}

// The first generation, 0, has no suffix; 1 gives " II" and 6 gives " VII". From 7 on digits take
// over, starting with " 8". The generation must not be negative, as it indexes the table.
inline std::string RomanSuffix(int generation) {
  static const char* const kSuffix[] = {"", " II", " III", " IV", " V", " VI", " VII"};
  if (generation < 7) return kSuffix[generation];
  return " " + std::to_string(generation + 1);
}

// Distinct names: first and last names paired through a walk that visits every pair once;
// more wrestlers than pairs get a generation suffix.
inline std::vector<std::string> WrestlerNames(int count, Random& random) {
  // One draw sets the starting pair and the rest follows from the step. A pair number splits into
  // first and last name by division with 60: pair 125 gives index 2 and index 5, "Cale
  // Fenwhistle". Wrestler 3601 lands on the starting pair again and gets " II", which keeps the
  // names distinct.
  const auto& first = FirstNames();
  const auto& last = LastNames();
  const size_t pairs = first.size() * last.size();
  const size_t step = 1201;  // coprime with 3600, so the walk visits every pair once
  size_t at = size_t(random.Next() % pairs);
  std::vector<std::string> names;
  for (int r = 0; r < count; ++r) {
    const size_t pair = (at + size_t(r) * step) % pairs;
    names.push_back(first[pair / last.size()] + " " + last[pair % last.size()] +
                    RomanSuffix(int(size_t(r) / pairs)));
  }
  return names;
}

inline int ContractCode(Random& random) {
  // The limits are cumulative, so their order matters: 12 percent get 100, the next 5 get 200,
  // then 3 get 999, 3 get 300 and 7 a negative code from -1 to -20. The remaining 70 percent get 1
  // to 99.
  int roll = random.Between(1, 100);
  if (roll <= 12) return 100;
  if (roll <= 17) return 200;
  if (roll <= 20) return 999;
  if (roll <= 23) return 300;
  if (roll <= 30) return -random.Between(1, 20);
  return random.Between(1, 99);
}

// Writes the 18 lines of one wrestler, with each value known only by its position. Push and
// contract are passed in instead of drawn here, so that the file agrees with what GeneratedCircuit
// reports.
inline void WrestlerRecord(TextFile& file, const std::string& name, int push, int contract,
                           Random& random) {
  static const std::vector<std::string> towns = {
      "Atlanta, Georgia", "Charlotte, North Carolina", "Minneapolis, Minnesota",
      "Calgary, Alberta", "Tokyo, Japan", "Mexico City, Mexico", "Memphis, Tennessee",
      "Philadelphia, Pennsylvania", "Tampa, Florida", "Venice Beach, California"};
  static const std::vector<std::string> finishers = {
      "Figure Four Leglock", "Camel Clutch", "Piledriver", "DDT", "Powerbomb", "Lariat",
      "Moonsault", "Boston Crab", "Neckbreaker", "Sleeper Hold", "Diving Headbutt"};
  static const std::vector<std::string> styles = {"Brawler", "Technician", "High Flyer",
                                                  "Powerhouse", "Showman", "Submission"};
  file.Line(name);
  file.Number(push);
  file.Number(contract);
  file.Line(random.Pick(towns));                                   // 4 hometown
  file.Number(random.Between(160, 420));                           // 5 weight
  file.Number(random.Between(168, 213));                           // 6 height
  file.Line(random.Pick(styles));                                  // 7 style
  file.Line(random.Pick(finishers));                               // 8 finisher
  file.Number(random.Between(1, 100));                             // 9 charisma
  file.Number(random.Between(1, 100));                             // 10 stamina
  file.Number(random.Between(1, 100));                             // 11 technique
  file.Number(random.Between(1, 100));                             // 12 brawling
  file.Number(random.Between(1, 100));                             // 13 aerial
  file.Number(random.Chance(50) ? 1 : 0);                          // 14 face or heel
  file.Number(random.Between(0, 350));                             // 15 wins
  file.Number(random.Between(0, 350));                             // 16 losses
  file.Line(random.Chance(20) ? "" : "Managed by " + random.Pick(LastNames()));  // 17
  file.Number(random.Between(1990, 2001));                         // 18 debut year
}

inline std::string CardName(int n, Random& random) {
  static const std::vector<std::string> shows = {
      "Friday Fury", "Saturday Slam", "Clash of the Crowns", "Thunderhead", "Weekly Grapple",
      "Main Card Live", "Harvest Hoedown", "Frostbite", "Summer Scorcher", "Spring Thaw",
      "Ring of Iron", "Boardwalk Brawl", "Autumn Assault", "Winter Warfare", "Uprising"};
  static const std::vector<std::string> cities = {
      "Atlanta", "Chicago", "Baltimore", "Tampa", "Las Vegas", "Nashville", "Detroit",
      "San Diego", "Charlotte", "Orlando", "Denver", "Boston"};
  // The card number is part of the name, so names stay distinct even when show and city repeat.
  return "#" + std::to_string(n) + " " + random.Pick(shows) + " - " + random.Pick(cities);
}

// One card's records of the five families.
struct CardRecords {
  // WriteCardFiles hands the same object to each card of a chunk, so these texts grow by one
  // record per card and end up as whole files.
  TextFile s, r, c, t, f;
};

// The line count comes first, so a record's end is known without reading its content. A record
// without lines is just the count 0.
inline void AppendRecord(TextFile& family, const std::vector<std::string>& lines) {
  family.Number(int(lines.size()));
  for (const auto& line : lines) family.Line(line);
}

inline std::string MatchTime(Random& random) {
  std::string seconds = std::to_string(random.Between(0, 59));
  // Seconds are padded and minutes are not, so 5 minutes and 7 seconds become "5:07".
  if (seconds.size() < 2) seconds = "0" + seconds;
  return std::to_string(random.Between(1, 29)) + ":" + seconds;
}

// The r record: match blocks of a number line q, a header and q result lines; a title
// match names its title directly in front of ".)". The titles defended go to the t record.
inline void ResultsAndTitles(const std::vector<std::string>& wrestlers,
                             const std::vector<std::string>& titles, Random& random,
                             CardRecords& card) {
  static const std::vector<std::string> kinds = {"Singles Match", "Tag Team Match",
                                                 "Street Fight", "Cage Match", "Ladder Match"};
  static const std::vector<std::string> ways = {"pinfall", "submission", "count-out",
                                                "disqualification"};
  // Defended and champions grow together, so the same index in both belongs to one title match.
  std::vector<std::string> results, defended, champions;
  const int matches = random.Between(3, 8);
  for (int m = 0; m < matches; ++m) {
    const std::string& a = random.Pick(wrestlers);
    const std::string& b = random.Pick(wrestlers);
    // The test for an empty list comes first, so Pick is never asked to choose from no titles.
    const bool forTitle = !titles.empty() && random.Chance(25);
    const std::string title = forTitle ? random.Pick(titles) : "";
    const int q = random.Between(1, 4);
    results.push_back(circuit::NumberLine(q));
    results.push_back((forTitle ? title : random.Pick(kinds)) + ": " + a + " vs. " + b);
    // The loop writes q - 1 lines and the deciding line below is the last of the q. With q = 3
    // there are two moves and the finish, five lines for the match with its number line and
    // header.
    for (int line = 1; line < q; ++line)
      results.push_back(a + " hits " + b + " with a " + (random.Chance(50) ? "clothesline" : "dropkick") + ".");
    std::string last = a + " def. " + b + " by " + random.Pick(ways) + " at " + MatchTime(random);
    last += forTitle ? " (" + a + " wins the " + title + ".)" : ".";
    results.push_back(last);
    if (forTitle) {
      defended.push_back(title);
      champions.push_back(a);
    }
  }
  AppendRecord(card.r, results);

  // The record starts with the number of titles, then has three lines for each: two defended
  // titles make 7 lines. With none, it is the single number 0, not an empty record.
  std::vector<std::string> titleLines = {circuit::NumberLine(int(defended.size()))};
  for (size_t i = 0; i < defended.size(); ++i) {
    titleLines.push_back("Champion: " + champions[i]);
    titleLines.push_back(defended[i]);
    titleLines.push_back("Defended at " + MatchTime(random));
  }
  AppendRecord(card.t, titleLines);
}

inline void CardRecordsFor(int n, const std::vector<std::string>& wrestlers,
                           const std::vector<std::string>& titles, Random& random,
                           CardRecords& card) {
  // The values in a braced list are evaluated from left to right, so these draws happen in the
  // order of the lines.
  AppendRecord(card.s, {"Card " + std::to_string(n), circuit::NumberLine(random.Between(2000, 45000)),
                        circuit::NumberLine(random.Between(1, 100)),
                        circuit::NumberLine(random.Between(0, 9))});
  ResultsAndTitles(wrestlers, titles, random, card);
  std::vector<std::string> comments;
  // The number of comments is drawn once, in the loop's first part. When it is 0 the empty record
  // is still appended below, so the family keeps one record per card.
  for (int i = random.Between(0, 3); i > 0; --i)
    comments.push_back("The crowd was " + std::string(random.Chance(50) ? "hot" : "quiet") +
                       " for " + random.Pick(wrestlers) + ".");
  AppendRecord(card.c, comments);
  AppendRecord(card.f, {circuit::NumberLine(random.Between(-5000, 250000)),
                        circuit::NumberLine(random.Between(0, 20000)),
                        "Gate: $" + std::to_string(random.Between(10000, 900000))});
}

// A card file of any family and copy: its name begins with the family's prefix.
inline bool IsCardFileName(std::string_view name) {
  const std::string lower = platform::AsciiLower(name);
  for (char family : circuit::kCardFamilies) {
    for (circuit::CardFileCopy copy :
         {circuit::CardFileCopy::kCurrent, circuit::CardFileCopy::kNew, circuit::CardFileCopy::kBackup}) {
      if (lower.starts_with(circuit::CardFilePrefix(family, copy))) return true;
    }
  }
  return false;
}

// Card files of every family from an earlier generation in the same folder would spoil the
// new circuit's card check.
inline void RemoveOldCardFiles(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (IsCardFileName(entry.path().filename().string())) std::filesystem::remove(entry.path());
  }
}

inline void WriteCardFiles(const std::filesystem::path& folder, int cards,
                           const std::vector<std::string>& wrestlers,
                           const std::vector<std::string>& titles, Random& random) {
  // Has to run before the first chunk is written, or it would delete the new files. With 0 cards
  // it still clears the old ones.
  RemoveOldCardFiles(folder);
  std::vector<std::string> people = wrestlers.empty() ? std::vector<std::string>{"Jobber"} : wrestlers;
  // Each pass covers one chunk and writes its five files. The last chunk may be shorter, because
  // its end is cut to the number of cards.
  for (int first = 1; first <= cards; first += circuit::kCardsPerChunk) {
    CardRecords chunk;
    const int last = std::min(cards, first + circuit::kCardsPerChunk - 1);
    for (int n = first; n <= last; ++n) CardRecordsFor(n, people, titles, random, chunk);
    const int number = circuit::ChunkOfCard(first);
    chunk.s.WriteTo(folder / circuit::CardFileName('s', number));
    chunk.r.WriteTo(folder / circuit::CardFileName('r', number));
    chunk.c.WriteTo(folder / circuit::CardFileName('c', number));
    chunk.t.WriteTo(folder / circuit::CardFileName('t', number));
    chunk.f.WriteTo(folder / circuit::CardFileName('f', number));
  }
}

// Configuration lines; the simulation stores some of them scrambled.
inline std::string ConfigLine(std::string_view line, bool scrambled);

// Expects the main folder to exist already; GenerateCircuit creates it along with the circuit
// folder. Nothing here is drawn at random, so the call does not affect the sequence of the files
// that follow.
inline void WriteMainFolder(const CircuitOptions& options, const std::string& circuitName) {
  TextFile config;
  config.Line(ConfigLine("MaxMatchesPerCard=12", false));
  config.Line(ConfigLine("UnlockBetaCode=", true));
  config.Line(ConfigLine("HTMLHeadTemplate=..\\templates\\head.htm", false));
  config.Line(ConfigLine("HTMLFootTemplate=..\\templates\\foot.htm", true));
  config.Line(ConfigLine("IgnoreTitlesInGlobalRatings=0", false));
  config.Line(ConfigLine("WinningStreakImportance=3", true));
  config.Line(ConfigLine("DrawsEndStreak=1", false));
  config.Line(ConfigLine("MatchLength=20", true));
  config.Line(ConfigLine("StrictPushes=0", false));
  config.WriteTo(options.out / "zab.cnf");

  TextFile circuits;
  // An entry is three lines: name, folder and a number. The generated circuit stands between two
  // others, so a reader has to search the list for it. The folders of those two are only named,
  // not created.
  for (const auto& [name, folder] : std::vector<std::pair<std::string, std::string>>{
           {"Harbour Lights Wrestling", "hlw"}, {circuitName, options.circuit},
           {"Ironwood Mat Alliance", "ima"}}) {
    circuits.Line(name);
    circuits.Line(folder);
    circuits.Number(1);
  }
  circuits.WriteTo(options.out / "card.lgs");

  const auto plugin = options.out / "plugins" / "ringmend";
  // Opening a file for writing does not create missing folders, so this must come before the help
  // file is written.
  std::filesystem::create_directories(plugin);
  TextFile help;
  help.Text() = BuildRingnoteHelp();
  help.WriteTo(plugin / "ringnote.hlp");
}

inline void WriteCircuitConfig(const std::filesystem::path& folder, Random& random) {
  TextFile config;
  const char* const keys[] = {"TimeLimitSingles", "TimeLimitTag", "TimeLimitTriangle",
                              "TimeLimitFourWay", "TimeLimitHandicap", "TimeLimitXMan"};
  bool scrambled = false;
  for (const char* key : keys) {
    config.Line(ConfigLine(std::string(key) + "=" + std::to_string(random.Between(10, 60)), scrambled));
    // Alternates the form from key to key, starting with a plain line, so a reader of this file
    // has to handle both side by side.
    scrambled = !scrambled;
  }
  config.Line(ConfigLine("InjurySeed=" + std::to_string(random.Between(1, 100)), true));
  config.Line(ConfigLine("RefBumpSeed=" + std::to_string(random.Between(1, 100)), false));
  config.Line(ConfigLine("NoInjuries=0", true));
  config.Line(ConfigLine("NoRefBumps=0", false));
  config.Line(ConfigLine("BookingDefault=1", false));
  config.WriteTo(folder / "zab.cnf");
}

}  // namespace generation

// Writes the simulation folder options.out with the circuit options.circuit in it.
inline GeneratedCircuit GenerateCircuit(const CircuitOptions& options) {
  using namespace generation;
  if (options.cards < 0 || options.wrestlers < 0 || options.titles < 0)
    throw std::invalid_argument("counts must not be negative");
  // Both kinds of slash are refused on every platform, so the name cannot lead into a subfolder.
  if (options.circuit.empty() || options.circuit.find_first_of("/\\") != std::string::npos)
    throw std::invalid_argument("the circuit name must be a plain folder name");
  // One generator serves all the steps below, which makes their order part of the result: swapping
  // two steps that draw from it changes the files for a given seed.
  Random random(options.seed);
  GeneratedCircuit made;
  made.circuitFolder = options.out / options.circuit;
  made.circuitName = "Thornvale Grappling Union " + std::to_string(random.Between(1988, 2001));
  std::filesystem::create_directories(made.circuitFolder);
  WriteMainFolder(options, made.circuitName);
  WriteCircuitConfig(made.circuitFolder, random);

  // Wrestlers: circdb.dat and card.wht.
  made.wrestlerNames = WrestlerNames(options.wrestlers, random);
  TextFile database, heat;
  // The database starts with its record count. The heat file has none and is matched by position:
  // line r + 1 belongs to record r + 1.
  database.Number(options.wrestlers);
  for (int r = 0; r < options.wrestlers; ++r) {
    made.push.push_back(random.Between(1, 100));
    made.contract.push_back(ContractCode(random));
    made.heat.push_back(random.Between(1, 10));
    WrestlerRecord(database, made.wrestlerNames[r], made.push[r], made.contract[r], random);
    heat.Number(made.heat[r]);
  }
  database.WriteTo(made.circuitFolder / "circdb.dat");
  heat.WriteTo(made.circuitFolder / "card.wht");

  // card.inj: some keys by name, as the simulation writes them, some by record number.
  TextFile injuries;
  for (int r = 0; r < options.wrestlers; ++r) {
    // About 6 in 100 wrestlers are injured. An entry is two lines, a key and a number from 1 to
    // 24, without a count in front, so the file can be empty.
    if (!random.Chance(6)) continue;
    if (random.Chance(50)) injuries.Line(made.wrestlerNames[r]);
    else injuries.Number(r + 1);
    injuries.Number(random.Between(1, 24));
  }
  injuries.WriteTo(made.circuitFolder / "card.inj");

  // card.fdw: queues of some wrestlers, and one of a wrestler the database no longer holds.
  TextFile queues;
  for (int r = 0; r < options.wrestlers; ++r) {
    if (!random.Chance(10)) continue;
    queues.Line(made.wrestlerNames[r]);
    // A queue is the wrestler's name and four slots, and an unused slot still takes an empty line.
    // The list of names cannot be empty inside this loop, so the remainder is defined.
    for (int slot = 0; slot < 4; ++slot)
      queues.Line(random.Chance(50) ? made.wrestlerNames[size_t(random.Next() % made.wrestlerNames.size())] : "");
  }
  // Written in every case, so even a circuit without wrestlers has one queue of five lines.
  for (const char* line : {"Retired Legend", "Gunnar Oldcastle", "", "", ""}) queues.Line(line);
  queues.WriteTo(made.circuitFolder / "card.fdw");

  // card.ttl.
  TextFile titleFile;
  titleFile.Number(options.titles);
  const auto& stock = TitleNameStock();
  for (int t = 0; t < options.titles; ++t) {
    // After the twelve stock names the list starts over with a suffix: the thirteenth title is
    // "World Heavyweight Championship II".
    made.titleNames.push_back(stock[size_t(t) % stock.size()] + RomanSuffix(int(size_t(t) / stock.size())));
    // The test for wrestlers also guards the remainder, which would divide by zero without any.
    titleFile.Line(options.wrestlers > 0 ? made.wrestlerNames[size_t(random.Next() % size_t(options.wrestlers))] : "Vacant");
    titleFile.Line(made.titleNames.back());
    titleFile.Number(random.Between(0, 40));
  }
  titleFile.WriteTo(made.circuitFolder / "card.ttl");

  // card.inf, card.ovv and the card files.
  TextFile info, overview;
  // The number of cards goes into card.inf and the names into card.ovv, where line n belongs to
  // card n.
  info.Number(options.cards);
  for (int n = 1; n <= options.cards; ++n) {
    made.cardNames.push_back(CardName(n, random));
    overview.Line(made.cardNames.back());
  }
  info.WriteTo(made.circuitFolder / "card.inf");
  overview.WriteTo(made.circuitFolder / "card.ovv");
  // Comes last because the cards draw on the finished lists of wrestlers and titles.
  WriteCardFiles(made.circuitFolder, options.cards, made.wrestlerNames, made.titleNames, random);
  return made;
}

namespace generation {

inline std::string ConfigLine(std::string_view line, bool scrambled) {
  return scrambled ? config::ScrambleLine(line) : std::string(line);
}

}  // namespace generation

}  // namespace booktune::tools
