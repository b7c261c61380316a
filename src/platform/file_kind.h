// Whose name a file that the program replaces bears: a data file's or one of its own.
#pragma once

namespace booktune::platform {

// Whose name a replaced file bears.
enum class FileKind {
  // A file of the circuit or the simulation (zab.cnf, circdb.dat, card.wht, ...): when the
  // name is a symbolic link, the file the link ends at is replaced and the link stays.
  kData,
  // A file the program makes under a fixed name of its own (a new version, a report, the
  // preview, the help copy): whatever stands under the name is replaced. A symbolic link or
  // a second hard link there is never written through: the name gets a file of its own,
  // and the file the link named keeps its content and its mode.
  kOwn,
};

}  // namespace booktune::platform
