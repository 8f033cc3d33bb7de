#include "core/memory_info.h"
#include "test_support.h"

#include <limits>

using testing_support::HomeTest;

class MemoryInfoTest : public HomeTest {};

TEST_F(MemoryInfoTest, TextGroupsTheDigitsInThrees) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    for (const Case& c : {Case{1234567, "MemSize: 1 234 567  (1234567)"},
                          Case{999, "MemSize: 999  (999)"},
                          Case{1000, "MemSize: 1 000  (1000)"},
                          Case{123456, "MemSize: 123 456  (123456)"},
                          Case{0, "MemSize: 0  (0)"},
                          // Counts above the 32-bit range are held at its top.
                          Case{5000000000ull, "MemSize: 2 147 483 647  (2147483647)"}}) {
        desk.memory = c.bytes;
        std::string text;
        MemoryInfoText(text);
        EXPECT_EQ(text, c.text) << c.bytes;
    }
    desk.memory = 4096;
    EXPECT_EQ(AllocatedMemSize(), 4096);
}

// Items of a size in the memory the desktop says is free: whole items only;
// a desktop that does not know sets no bound.
TEST_F(MemoryInfoTest, ItemsTheFreeMemoryHolds) {
    struct Case {
        uint64_t freeBytes, itemBytes, items;
    };
    for (const Case& c : {Case{1000, 512, 1}, Case{1024, 512, 2}, Case{511, 512, 0},
                          Case{uint64_t(16) << 30, 512, uint64_t(32) << 20}, Case{100, 0, 100},
                          Case{0, 512, std::numeric_limits<uint64_t>::max()}}) {
        desk.availableMemory = c.freeBytes;
        EXPECT_EQ(ItemsMemoryHolds(c.itemBytes), c.items) << c.freeBytes << " / " << c.itemBytes;
    }
}

TEST_F(MemoryInfoTest, EmptyRegistryOperations) {
    EXPECT_EQ(DynMemoryCount(), 0);
    EXPECT_TRUE(MarkDynMemoryBegin());
    EXPECT_EQ(DynMemorySetBegin(), 0);
    EXPECT_FALSE(RemoveDynMemory(false, 1));
    EXPECT_EQ(DynMemoryCount(), 0);
    EXPECT_TRUE(DynMemoryTruncate(1));
    EXPECT_TRUE(DynMemoryTruncate(5));
    int x = 0;
    EXPECT_FALSE(DynMemoryRemove(&x));
    EXPECT_EQ(DynMemoryItem(1), nullptr);
    DynMemoryRemoveAt(1); // nothing there: no effect
    EXPECT_EQ(DynMemoryCount(), 0);
}
