// Where every line of a text file starts, for a line index of a long text: the file is read
// in large pieces, several at once on helper threads for a long file, each piece's line ends
// found a block of bytes at a time, and the starts handed over in file order on the caller's
// thread. Nothing of the text is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace booktune::platform {

// The text is read in pieces of this many bytes.
inline constexpr size_t kLineStartsPieceBytes = 256 * 1024;

// The offsets at which the lines of the text file start, in order, handed to `take` in
// pieces (each piece's array lives only during the call). The text is what TextReader
// reads: it ends at the end of the file or at its first Ctrl+Z, and a line counts when one
// of its bytes stands before that end (a last line without a line end counts; nothing after
// a final line end does). Lines that start beyond `largestOffset` (at most 2^31 - 1) are
// left out, and so is everything after them. Returns the number of lines handed over.
// A missing or unreadable file is FileError; what `take` throws is thrown on once every
// helper has stopped.
long long FindLineStarts(std::string_view dosName, std::uint32_t largestOffset,
                         const std::function<void(const std::uint32_t* starts, size_t count)>& take);

}  // namespace booktune::platform
