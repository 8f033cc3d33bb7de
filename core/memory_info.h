#pragma once
// How much memory the program has allocated, as a short text for the status
// bar and the reports of long runs, and the registry of dynamic memory blocks
// that long runs mark and trim. Nothing adds blocks to the registry, so its
// operations only give their results.

#include <cstdint>
#include <functional>
#include <string>

// "MemSize: 1 234 567  (1234567)".
void MemoryInfoText(std::string& text);
// Bytes currently allocated, from the desktop's count; larger counts are
// held at the largest 32-bit value.
int32_t AllocatedMemSize();
// How many items of the given size the memory the machine can still give
// holds (the desktop's availableMemory); the largest count when the desktop
// does not know.
uint64_t ItemsMemoryHolds(uint64_t bytesPerItem);

bool MarkDynMemoryBegin();
// With freeForms, the frame's hook closes every free-standing window first.
bool RemoveDynMemory(bool freeForms, uint8_t mode);
bool DynMemoryRemove(const void* pointer);
int32_t DynMemoryCount();
bool DynMemoryTruncate(int32_t index);
void DynMemoryRemoveAt(int32_t index);
void* DynMemoryItem(int32_t index);
// The registry count remembered by MarkDynMemoryBegin.
int32_t DynMemorySetBegin();

// Installed by the frame: frees the application's free-standing windows.
extern std::function<void()> FreeFormsHook;
