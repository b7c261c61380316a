// Deleting card 1 of a generated 3,000-card circuit, the whole program run in --keys mode
// (start-up, the deletion with every family file rebuilt, the fresh start, OK), against
// cp -r of the circuit's card files into a new folder followed by sync of the copies. Runs
// alternate in one session, each on a fresh copy of the same circuit.
//
// Usage: delete_card_bench BOOKTUNE GENERATOR [rounds]
// Limit: the program's median time at most 1.5 times that of cp -r and sync.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs a program in a folder with its standard output going to a file; returns its status.
int Spawn(const std::vector<std::string>& args, const fs::path& cwd,
          const std::string& stdoutPath) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    if (std::freopen(stdoutPath.c_str(), "w", stdout) == nullptr) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BOOKTUNE GENERATOR [rounds]\n", argv[0]);
    return 2;
  }
  const std::string booktune = fs::absolute(argv[1]).string();
  const std::string generator = fs::absolute(argv[2]).string();
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;

  const fs::path root =
      fs::temp_directory_path() / ("booktune-delete-bench-" + std::to_string(getpid()));
  const fs::path pristine = root / "pristine";
  if (Spawn({generator, "--out", pristine.string(), "--circuit", "big", "--cards", "3000",
             "--wrestlers", "2000", "--seed", "1"},
            fs::current_path(), "/dev/null") != 0) {
    std::fprintf(stderr, "the circuit generator failed\n");
    return 1;
  }
  const std::string keys = (root / "delete.keys").string();
  std::ofstream(keys) << "d{Home}{Enter}ny{Enter}o";

  std::vector<std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(pristine / "big")) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 10 && name.rfind("card", 0) == 0 && name[5] == 'a' && name[6] == '.')
      cardFiles.push_back(name);
  }
  std::sort(cardFiles.begin(), cardFiles.end());

  // Each run gets the same circuit afresh; copying it is not timed.
  auto fresh = [&](const std::string& name) {
    const fs::path work = root / name;
    fs::remove_all(work);
    fs::copy(pristine, work, fs::copy_options::recursive);
    Spawn({"sync"}, root, "/dev/null");
    return work / "big";
  };
  auto runProgram = [&] {
    const fs::path circuit = fresh("program");
    auto start = std::chrono::steady_clock::now();
    int status = Spawn({booktune, "--keys", keys, "zab7", "save", "1"}, circuit, "/dev/null");
    double seconds = Seconds(start);
    std::ifstream info(circuit / "card.inf");
    std::string count;
    std::getline(info, count);
    if (status != 0 || count.rfind(" 2999", 0) != 0) {
      std::fprintf(stderr, "booktune ended with status %d, card.inf \"%s\"\n", status, count.c_str());
      std::exit(1);
    }
    return seconds;
  };
  auto runCopy = [&] {
    const fs::path circuit = fresh("copy");
    const fs::path target = root / "copy" / "cards";
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> cp = {"cp", "-r"};
    for (const std::string& name : cardFiles) cp.push_back((circuit / name).string());
    cp.push_back(target.string());
    fs::create_directories(target);
    Spawn(cp, circuit, "/dev/null");
    std::vector<std::string> sync = {"sync"};
    for (const std::string& name : cardFiles) sync.push_back((target / name).string());
    Spawn(sync, circuit, "/dev/null");
    return Seconds(start);
  };

  runProgram();  // warm the page cache for both
  runCopy();
  std::vector<double> programTimes, copyTimes;
  for (int i = 0; i < rounds; ++i) {
    programTimes.push_back(runProgram());
    copyTimes.push_back(runCopy());
  }
  fs::remove_all(root);

  const double ratio = Median(programTimes) / Median(copyTimes);
  std::printf("circuit: 3000 cards, %zu card files\n", cardFiles.size());
  std::printf(
      "card 1 deleted, whole run: median %.1f ms; cp -r + sync: median %.1f ms; "
      "ratio %.2f (limit 1.5)\n",
      Median(programTimes) * 1e3, Median(copyTimes) * 1e3, ratio);
  const bool ok = ratio <= 1.5;
  std::printf("%s\n", ok ? "within the limit" : "LIMIT MISSED");
  return ok ? 0 : 1;
}
