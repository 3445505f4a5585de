#pragma once
// The plain Import of a large text, spread over threads: the text is read in blocks, each
// block cut after its last line end (the rest of it goes on at the front of the next), each
// block's lines formatted by a worker into a buffer of its own, and the buffers written in
// their order, while the next blocks are read and formatted. A few blocks are in flight at
// a time, whatever the size of the text. A block that holds anything but plain "X Y" lines,
// a 1Ah, or that could not be read ends the spreading: from its first such line on, the
// text is read one line after the other as ConvertDataLines reads it, so the output and
// what is reported are the same byte for byte.
#include <cstdint>

#include "common/bytes.h"
#include "convert/conversion.h"

#include <cstddef>

// Big enough that handing a block on costs nothing beside formatting it, small enough that
// the blocks in flight stay a small part of memory.
inline constexpr size_t kSpreadBlockBytes = size_t{1} << 20;

// The Import (bin 0) of a format 1 text, all of text, as point lines of out (whose header
// is already written), over threads workers, read blockBytes at a time. Flushes out at the
// end.
ConversionOutcome ConvertPlainBlocks(PlacedBytes& text, char separator, PointLines& out, ConversionSink& sink,
                                     unsigned threads, size_t blockBytes = kSpreadBlockBytes);
