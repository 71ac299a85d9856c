#include "Sources/Utils/BiVector/AllocationLeakReport.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {
// A constexpr constructor makes this constant initialisation: the node is in
// place before any dynamic initialiser could ask for it.
AllocationNode g_nil;
} // namespace

AllocationNode* AllocationNode::Nil()
{
    return &g_nil;
}

namespace allocation_report {

std::string FormatLine(const AllocationRecord& record, int number, bool semicolonForm)
{
    // printf's %s on a null pointer is undefined; a block may have no file.
    const char* file = record.file ? record.file : "";
    char buffer[1024];
    int length = 0;
    if (semicolonForm) {
        length = std::snprintf(buffer, sizeof buffer, "%d;%s;%d;%d", record.size, file, record.line, record.id);
    } else {
        const float megabytes = static_cast<float>(record.size) * (1.0f / 1048576.0f);
        length = std::snprintf(buffer, sizeof buffer,
                               "%s(%d) : address: 0x%" PRIxPTR ", size: %d bytes (%.3f Mb), id: %d (%d)", file,
                               record.line, reinterpret_cast<std::uintptr_t>(record.address), record.size,
                               static_cast<double>(megabytes), record.id, number);
    }
    if (length < 0)
        return {};
    // A very long file name is cut at the buffer's end rather than lost.
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer
                                   ? static_cast<std::size_t>(length)
                                   : sizeof buffer - 1);
}

void WriteLines(const AllocationNode* root, const AllocationNode* nil, int firstNumber, bool semicolonForm,
                const std::function<void(const std::string&)>& sink)
{
    // Iterative in-order walk: a degenerate tree must not exhaust the stack.
    std::vector<const AllocationNode*> pending;
    const AllocationNode* node = root;
    int number = firstNumber;
    auto missing = [nil](const AllocationNode* n) { return n == nullptr || n == nil; };
    while (!missing(node) || !pending.empty()) {
        while (!missing(node)) {
            pending.push_back(node);
            node = node->left;
        }
        node = pending.back();
        pending.pop_back();
        sink(FormatLine(node->record, number++, semicolonForm));
        node = node->right;
    }
}

} // namespace allocation_report
