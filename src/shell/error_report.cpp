#include "shell/error_report.h"

namespace booktune::shell {

std::string FileErrorReport(const platform::FileError& error) {
  std::string report = "Booktune stopped: error " + std::to_string(error.Number()) + " (" +
                       platform::DosErrorText(error.Number()) + ")";
  if (!error.FileName().empty()) report += " on " + error.FileName();
  if (!error.Reason().empty()) report += ": " + error.Reason();
  return report;
}

}  // namespace booktune::shell
