// The history's manifest: input = the manifest of entry 1 of a fresh circuit's history.
// Reading it never fails but by saying no; listing the history and planning an undo of it
// (nothing is carried out) either work or refuse with a message.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/history.h"
#include "platform/internal/history_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace booktune;
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Manifest manifest;
  if (platform::ParseManifest(text, manifest)) {
    FUZZ_CHECK(manifest.completeLength <= text.size());
    for (const platform::ManifestRecord& record : manifest.records)
      FUZZ_CHECK(!record.kept || record.path == platform::UnescapeField(platform::EscapeField(record.path)));
  }
  fuzzing::FreshCircuitFolder();
  std::filesystem::create_directories("ringhist/1");
  fuzzing::PutFile("ringhist\\1\\manifest.txt", text);
  const auto entries = platform::ReadHistory();
  FUZZ_CHECK(entries.size() <= 1);
  try {
    const platform::UndoPlan plan = platform::PlanUndo(1);
    FUZZ_CHECK(plan.entries.size() == 1);
    for (const platform::UndoPlan::Step& step : plan.steps) FUZZ_CHECK(!step.path.empty());
  } catch (const platform::HistoryError&) {
  }
  return 0;
}
