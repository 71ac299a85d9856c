#pragma once

#include "Sources/Utils/BiVector/AllocationRecord.h"

#include <functional>
#include <string>

// The lines of the tracking allocator's leak report. Each line is handed to
// the sink without a line end, in ascending block address.
namespace allocation_report {

// "%s(%d) : address: 0x%x, size: %d bytes (%.3f Mb), id: %d (%d)" with the
// address in full 64-bit hexadecimal and `number` as the last field, or
// "%d;%s;%d;%d" (size, file, line, id) in the semicolon form. A block without
// a source file shows an empty file name.
std::string FormatLine(const AllocationRecord& record, int number, bool semicolonForm);

// Walks the tree under `root` in order, skipping `nil`, and passes every
// line, numbered from `firstNumber` on.
void WriteLines(const AllocationNode* root, const AllocationNode* nil, int firstNumber, bool semicolonForm,
                const std::function<void(const std::string&)>& sink);

} // namespace allocation_report
