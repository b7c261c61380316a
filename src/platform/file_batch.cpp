// Several files written as one step, and flushes of many files at once on a few threads.
#include "platform/text_file.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "platform/change_record.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/safe_replace.h"
#include "platform/side_by_side.h"

namespace booktune::platform {

namespace {

// Flushes on a few threads at once: the file system then writes many files out together,
// where one after the other each would wait for its own.
void OnFewThreads(size_t count, const std::function<void(size_t)>& job) { RunSideBySide(count, job, 8); }

}  // namespace

void FileBatch::FinishAll(std::vector<std::unique_ptr<TextWriter>>& writers) {
  // Only a flush is worth a thread: a file left to FlushFiles is finished at once.
  std::vector<TextWriter*> flushing;
  for (auto& writer : writers) {
    if (writer->flush_)
      flushing.push_back(writer.get());
    else
      writer->FinishFile();
  }
  OnFewThreads(flushing.size(), [&](size_t i) { flushing[i]->FinishFile(); });
}

void FlushFiles(const std::vector<std::string>& dosNames) {
  std::vector<std::string> paths(dosNames.size());
  for (size_t i = 0; i < dosNames.size(); ++i) paths[i] = ResolvedPath(dosNames[i]);
  // The history's record of the change, which must be on disk before the folders are
  // flushed, is flushed beside the files (first, as it may wait for more than one flush).
  OnFewThreads(paths.size() + 1, [&](size_t job) {
    if (job == 0)
      FlushChangeRecordForFolder();
    else
      FlushFileAt(paths[job - 1], dosNames[job - 1]);
  });
  std::set<std::string> folders;
  for (size_t i = 0; i < paths.size(); ++i)
    if (folders.insert(FolderOfPath(paths[i])).second) SyncFolderOf(paths[i], dosNames[i]);
}

struct FileBatch::Impl {
  std::vector<std::unique_ptr<TextWriter>> writers;
  FolderListings listings;  // the folders read once for all files of the batch
  bool committed = false;
};

FileBatch::FileBatch() : impl_(std::make_unique<Impl>()) {}
FileBatch::~FileBatch() = default;

TextWriter& FileBatch::Open(std::string_view dosName, const ReplaceOptions& options) {
  if (impl_->committed) throw std::logic_error("file batch already committed");
  impl_->writers.push_back(
      std::unique_ptr<TextWriter>(new TextWriter(dosName, options, &impl_->listings)));
  return *impl_->writers.back();
}

void FileBatch::Commit() {
  if (impl_->committed) throw std::logic_error("file batch already committed");
  impl_->committed = true;
  for (auto& writer : impl_->writers) writer->StartFlush();
  FinishAll(impl_->writers);
  FlushChangeRecord();
  for (auto& writer : impl_->writers) writer->Install();
  std::set<std::string> folders;
  for (auto& writer : impl_->writers) {
    if (writer->flush_ && folders.insert(FolderOfPath(writer->targetPath_)).second)
      SyncFolderOf(writer->targetPath_, writer->name_);
  }
}

}  // namespace booktune::platform
