/*
 * Reports how much memory is allocated and keeps a registry of pointers with a remembered mark.
 * AllocatedMemSize and ItemsMemoryHolds ask the desktop's optional memory callbacks.
 * MemoryInfoText groups the allocated count in threes and, while the registry holds entries, adds
 * the registry count, the mark and their difference. MarkDynMemoryBegin records the count so that
 * RemoveDynMemory later drops only entries far above it, and the remaining functions find, remove
 * or truncate entries by 1-based position.
 */
#include "core/memory_info.h"

#include "platform/platform.h"

#include <limits>
#include <vector>

std::function<void()> FreeFormsHook;

namespace {
std::vector<void*> registry; // 1-based in the interface
// Set by MarkDynMemoryBegin; RemoveDynMemory keeps every entry up to this count plus
// kKeptAboveMark.
int32_t setBegin = 0;
constexpr size_t kMaxText = 24;
// Entries above the mark plus this many are removed by RemoveDynMemory.
constexpr int32_t kKeptAboveMark = 1501;

// Texts are held to 24 characters; the grouped size is cut again after the registry note is added,
// so a long note loses its tail.
std::string cut(std::string s) {
    if (s.size() > kMaxText) s.resize(kMaxText);
    return s;
}
} // namespace

int32_t AllocatedMemSize() {
    const auto& f = platform::desktop().allocatedMemory;
    if (!f) return 0;
    const uint64_t bytes = f();
    const uint64_t maxBytes = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(bytes > maxBytes ? maxBytes : bytes);
}

uint64_t ItemsMemoryHolds(uint64_t bytesPerItem) {
    const auto& f = platform::desktop().availableMemory;
    const uint64_t bytes = f ? f() : 0;
    // A desktop without the callback, or one reporting 0 bytes, is taken as not knowing, and the
    // caller sees no limit; a bytesPerItem of 0 is divided as 1.
    if (bytes == 0) return std::numeric_limits<uint64_t>::max();
    return bytes / (bytesPerItem > 0 ? bytesPerItem : 1);
}

void MemoryInfoText(std::string& text) {
    const int32_t size = AllocatedMemSize();
    const std::string digits = cut(std::to_string(size));
    std::string grouped;
    // The leading group takes the leftover digits, or three when the length is a multiple of 3:
    // 1234567 has 7 digits, giving "1 " then "234 " and "567 ", with a trailing space.
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped = digits.substr(0, first) + " ";
    for (size_t i = first; i < digits.size(); i += 3) grouped += digits.substr(i, 3) + " ";
    grouped = cut(grouped);
    if (!registry.empty()) {
        const int32_t count = DynMemoryCount();
        grouped = cut(grouped + " (NumberMems: " + std::to_string(count) +
                      ", SetBegin: " + std::to_string(setBegin) +
                      ", diff: " + std::to_string(count - setBegin) + ")");
    }
    text = "MemSize: " + grouped + " (" + std::to_string(size) + ")";
}

bool MarkDynMemoryBegin() {
    setBegin = DynMemoryCount();
    return true;
}

int32_t DynMemorySetBegin() { return setBegin; }

bool RemoveDynMemory(bool freeForms, uint8_t mode) {
    if (freeForms && FreeFormsHook) FreeFormsHook();
    // The registry holds no live blocks of its own; entries above the mark
    // are only dropped (mode 0 all of them, mode 1 the null ones).
    for (int32_t i = DynMemoryCount(); i > setBegin + kKeptAboveMark; --i) {
        // The walk runs downwards so that a removal never shifts an entry not yet visited; any
        // mode other than 0 drops only the null entries.
        if (mode == 0 || registry[static_cast<size_t>(i - 1)] == nullptr) DynMemoryRemoveAt(i);
    }
    return false;
}

bool DynMemoryRemove(const void* pointer) {
    for (size_t i = 0; i < registry.size(); ++i) {
        if (registry[i] == pointer) {
            registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

int32_t DynMemoryCount() { return static_cast<int32_t>(registry.size()); }

bool DynMemoryTruncate(int32_t index) {
    if (index > DynMemoryCount()) return true;
    // An index below 1 clears the whole registry; an index past the count leaves it as it is.
    if (index < 1) index = 1;
    while (DynMemoryCount() >= index) DynMemoryRemoveAt(DynMemoryCount());
    return true;
}

void DynMemoryRemoveAt(int32_t index) {
    if (index < 1 || index > DynMemoryCount()) return;
    registry.erase(registry.begin() + (index - 1));
}

void* DynMemoryItem(int32_t index) {
    if (index < 1 || index > DynMemoryCount()) return nullptr;
    return registry[static_cast<size_t>(index - 1)];
}
