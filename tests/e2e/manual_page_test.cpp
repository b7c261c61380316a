// The manual page and the program's own usage text tell the same options.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Runs the built program with --help or --version and compares what it prints with the source text
// of its manual page. The usage text and the page's OPTIONS section are each reduced to a set of
// strings in one spelling, an option name with an optional upper-case argument, so that the two
// can be compared directly. The synopsis is searched for the bare option names, and the page's
// title line for the build number taken from the banner.
extern char** environ;

namespace booktune::e2e {
namespace {

// Standard output of the program run with `argument`.
std::string ProgramOutput(const std::string& argument) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string program = BOOKTUNE_PATH;
  std::vector<char*> argv = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or the read loop would never see the end
  // of the pipe.
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  // The pipe is drained before waiting, since a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
  close(pipeEnds[0]);
  if (spawned == 0) waitpid(pid, nullptr, 0);
  return output;
}

std::vector<std::string> PageLines() {
  std::ifstream in(BOOKTUNE_MANUAL_PAGE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of section `name`, from its .SH line to the next one.
std::vector<std::string> Section(const std::vector<std::string>& page, const std::string& name) {
  auto start = std::find(page.begin(), page.end(), ".SH " + name);
  if (start == page.end()) return {};
  auto end = std::find_if(start + 1, page.end(), [](const std::string& l) { return l.rfind(".SH ", 0) == 0; });
  return {start + 1, end};
}

// "--keys FILE" from a usage line "  --keys FILE     take keys ...".
std::set<std::string> UsageOptions(const std::string& usage) {
  std::set<std::string> options;
  std::istringstream lines(usage);
  // Two or more spaces must separate the option from its description, so a single space can only
  // introduce an argument; the second group keeps that space, giving "--keys" + " FILE".
  const std::regex option(R"(^\s+(--[a-z-]+)( [A-Za-z]+)?\s{2,}\S)");
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, m, option)) options.insert(m[1].str() + m[2].str());
  }
  return options;
}

// "--keys FILE" from a tag line ".BI \-\-keys " file"" after a .TP of the OPTIONS section.
std::set<std::string> PageOptions(const std::vector<std::string>& section) {
  std::set<std::string> options;
  for (size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] != ".TP") continue;
    // Dropping the macro, unescaping the hyphens and removing the quotes leaves "--keys  file",
    // which the stream splits into name and argument whatever the spacing.
    std::string tag = std::regex_replace(section[i + 1], std::regex(R"(^\.[A-Z]+ )"), "");
    tag = std::regex_replace(tag, std::regex(R"(\\-)"), "-");
    tag.erase(std::remove(tag.begin(), tag.end(), '"'), tag.end());
    std::istringstream words(tag);
    std::string name, argument;
    words >> name >> argument;
    std::transform(argument.begin(), argument.end(), argument.begin(), [](unsigned char c) { return std::toupper(c); });
    options.insert(argument.empty() ? name : name + " " + argument);
  }
  return options;
}

TEST(ManualPageTest, NamesTheOptionsOfTheUsageText) {
  const std::set<std::string> usage = UsageOptions(ProgramOutput("--help"));
  // An option known to exist must be found first, because two empty sets would compare equal.
  ASSERT_TRUE(usage.count("--keys FILE")) << ProgramOutput("--help");
  const std::vector<std::string> page = PageLines();
  EXPECT_EQ(PageOptions(Section(page, "OPTIONS")), usage);

  std::string synopsis;
  for (const std::string& line : Section(page, "SYNOPSIS")) synopsis += std::regex_replace(line, std::regex(R"(\\-)"), "-") + "\n";
  for (const std::string& option : usage) {
    // Without a space, find gives npos and substr keeps the whole option.
    const std::string name = option.substr(0, option.find(' '));
    EXPECT_NE(synopsis.find(name), std::string::npos) << name << " is missing from the synopsis";
  }
}

TEST(ManualPageTest, CarriesTheBannersBuildNumber) {
  std::string banner = ProgramOutput("--version");
  while (!banner.empty() && std::isspace(static_cast<unsigned char>(banner.back()))) banner.pop_back();
  // With trailing whitespace gone, the last word is the build; a banner without a space is taken
  // whole, as npos + 1 is 0.
  const std::string build = banner.substr(banner.rfind(' ') + 1);
  ASSERT_FALSE(build.empty()) << banner;
  const std::vector<std::string> page = PageLines();
  ASSERT_FALSE(page.empty());
  auto title = std::find_if(page.begin(), page.end(), [](const std::string& l) { return l.rfind(".TH ", 0) == 0; });
  ASSERT_NE(title, page.end());
  // The closing quote keeps a build of 12 from matching 123.
  EXPECT_NE(title->find("\"Booktune " + build + "\""), std::string::npos) << *title;
}

}  // namespace
}  // namespace booktune::e2e
