#include "core/series.h"

#include "core/errors.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEMTAR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VEMTAR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VEMTAR_POISON(p, n) ((void)(p), (void)(n))
#define VEMTAR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Nodes live in blocks owned by their series: every series (the header
// node and all the nodes appended to it) has its own chain of blocks, and
// freeing the series frees the chain, a block (255 nodes) at a time, without
// walking the nodes. A block is aligned to its size, so the block of any node is
// found from the node's address; the first block of a chain (the one that
// holds the header) keeps the fill state of the chain.
constexpr size_t BlockBytes = 8192;

struct NodeBlock {
    NodeBlock* head;     // the first block of the chain
    NodeBlock* next;     // the following block of the chain
    NodeBlock* filling;  // head only: the block that takes new nodes
    SeriesNode* first;   // head only: the first node of the chain
    uint32_t used;       // head only: slots taken from the filling block
    uint32_t spare;
};

constexpr size_t FirstNodeOffset = (sizeof(NodeBlock) + alignof(SeriesNode) - 1) / alignof(SeriesNode) *
                                   alignof(SeriesNode);
constexpr uint32_t NodesPerBlock = uint32_t((BlockBytes - FirstNodeOffset) / sizeof(SeriesNode));
static_assert(NodesPerBlock >= 64, "a block holds a useful number of nodes");

SeriesNode* nodeSlots(NodeBlock* b) {
    return reinterpret_cast<SeriesNode*>(reinterpret_cast<char*>(b) + FirstNodeOffset);
}

NodeBlock* blockOf(const SeriesNode* node) {
    return reinterpret_cast<NodeBlock*>(reinterpret_cast<uintptr_t>(node) & ~uintptr_t(BlockBytes - 1));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer run frees every block at once, so that it sees any node
// used after its series was freed.
constexpr size_t CachedBlocksLimit = 0;
#else
// Freed blocks are kept for the next series (up to 8 MB per thread): reading
// file after file then reuses memory at hand instead of asking the system
// for fresh pages each time.
constexpr size_t CachedBlocksLimit = 1024;
#endif

struct BlockCache {
    NodeBlock* first = nullptr;
    size_t count = 0;
    ~BlockCache() {
        while (first) {
            NodeBlock* next = first->next;
            std::free(first);
            first = next;
        }
    }
};
thread_local BlockCache freeBlocks;

void releaseBlock(NodeBlock* b) {
    if (freeBlocks.count < CachedBlocksLimit) {
        b->next = freeBlocks.first;
        freeBlocks.first = b;
        ++freeBlocks.count;
    } else {
        std::free(b);
    }
}

NodeBlock* newBlock(NodeBlock* head) {
    void* memory = nullptr;
    if (freeBlocks.first) {
        memory = freeBlocks.first;
        freeBlocks.first = freeBlocks.first->next;
        --freeBlocks.count;
    } else {
        memory = std::aligned_alloc(BlockBytes, BlockBytes);
        if (!memory) throw std::bad_alloc();
    }
    auto* b = static_cast<NodeBlock*>(memory);
    *b = NodeBlock{head ? head : b, nullptr, b, nullptr, 0, 0};
    // The slots not yet handed out are no memory of anybody's.
    VEMTAR_POISON(nodeSlots(b), NodesPerBlock * sizeof(SeriesNode));
    return b;
}

SeriesNode* takeSlot(NodeBlock* head, const ValuePair& pair, int32_t index) {
    if (head->used == NodesPerBlock) {
        NodeBlock* b = newBlock(head);
        head->filling->next = b;
        head->filling = b;
        head->used = 0;
    }
    SeriesNode* slot = nodeSlots(head->filling) + head->used++;
    VEMTAR_UNPOISON(slot, sizeof(SeriesNode));
    return ::new (slot) SeriesNode{pair.X, pair.Y, index, nullptr};
}

// Series filled side by side (the columns of a file) would all write at
// the same offsets of their blocks, which the caches map to the same few
// sets: each chain starts at a slot of its own, a few lines apart.
thread_local uint32_t chainColour = 0;

// A node that starts a chain of its own.
SeriesNode* firstNode(const ValuePair& pair, int32_t index) {
    NodeBlock* head = newBlock(nullptr);
    chainColour = (chainColour + 1) % 32;
    head->used = chainColour * 2;
    head->first = takeSlot(head, pair, index);
    return head->first;
}

// A node in the chain of an existing node.
SeriesNode* nodeBeside(const SeriesNode* neighbour, const ValuePair& pair, int32_t index) {
    return takeSlot(blockOf(neighbour)->head, pair, index);
}

} // namespace

void Vytvor(int32_t index, const ValuePair& pair, SeriesCursor& cursor) {
    try {
        SeriesNode* node = firstNode(pair, index);
        cursor.Current = node;
        cursor.Last = node;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Vytvor", e);
    }
}

void Vloz(int32_t index, const ValuePair& pair, SeriesCursor& cursor) {
    try {
        SeriesNode* node = cursor.Last ? nodeBeside(cursor.Last, pair, index) : firstNode(pair, index);
        if (cursor.Last) cursor.Last->Next = node;
        cursor.Last = node;
        if (!cursor.Current) cursor.Current = node;
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Vloz", e);
    }
}

void AppendNodes(int32_t firstIndex, const double* x, const double* y, size_t count, SeriesCursor& cursor) {
    if (count == 0) return;
    size_t done = 0;
    try {
        if (!cursor.Last) {
            // The first node starts a series of its own, as with Vloz.
            SeriesNode* node = firstNode(ValuePair{x[0], y ? y[0] : 0.0}, firstIndex);
            cursor.Last = node;
            if (!cursor.Current) cursor.Current = node;
            done = 1;
        }
        NodeBlock* head = blockOf(cursor.Last)->head;
        while (done < count) {
            if (head->used == NodesPerBlock) {
                NodeBlock* b = newBlock(head);
                head->filling->next = b;
                head->filling = b;
                head->used = 0;
            }
            // The free slots of the filling block, written in order and
            // linked as they go.
            const size_t run = std::min<size_t>(NodesPerBlock - head->used, count - done);
            SeriesNode* slots = nodeSlots(head->filling) + head->used;
            VEMTAR_UNPOISON(slots, run * sizeof(SeriesNode));
            const double* xs = x + done;
            const int32_t index = firstIndex + static_cast<int32_t>(done);
            if (y) {
                const double* ys = y + done;
                for (size_t k = 0; k < run; ++k)
                    ::new (slots + k) SeriesNode{xs[k], ys[k], index + static_cast<int32_t>(k), slots + k + 1};
            } else {
                for (size_t k = 0; k < run; ++k)
                    ::new (slots + k) SeriesNode{xs[k], 0.0, index + static_cast<int32_t>(k), slots + k + 1};
            }
            slots[run - 1].Next = nullptr;
            head->used += static_cast<uint32_t>(run);
            cursor.Last->Next = slots;
            cursor.Last = slots + run - 1;
            done += run;
        }
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Vloz", e);
    }
}

void Precti(int32_t& index, ValuePair& pair, SeriesCursor& cursor) {
    if (cursor.Current) {
        pair.X = cursor.Current->X;
        pair.Y = cursor.Current->Y;
        index = cursor.Current->Index;
        cursor.Current = cursor.Current->Next;
    } else {
        pair = ValuePair{0.0, 0.0};
        index = 0;
    }
}

bool SeriesAtEnd(const SeriesCursor& cursor) { return cursor.Current == nullptr; }

void FreeSeriesStorage(Series series) {
    if (!series) return;
    NodeBlock* block = blockOf(series)->head;
    // Only the first node of a chain owns it; any other node goes with the
    // series it belongs to.
    if (series != block->first) return;
    while (block) {
        NodeBlock* next = block->next;
        releaseBlock(block);
        block = next;
    }
}

int32_t Velikost(Series series) { return Velikost(series, ProgramWorkspace()); }

int32_t Velikost(Series series, const Workspace& ws) {
    if (!series) return 0;
    int32_t count = 0;
    for (SeriesNode* n = series->Next; n; n = n->Next) ++count;
    if (count != series->Index) {
        ReportError(true, "tramok.Velikost", "",
                    "The length does not suit ... : " + std::to_string(count) + " and " +
                        std::to_string(series->Index) + "(" + ws.CurrentFileName + ")");
    }
    return count;
}

int32_t SeriesFirstYear(Series series) {
    if (!series) return 0;
    return static_cast<int32_t>(std::trunc(series->X));
}

void ReadYear(Series series, int32_t year, ValuePair& pair) {
    pair = ValuePair{-999.0, -999.0};
    if (!series) return;
    const int64_t position = int64_t(year) - SeriesFirstYear(series) + 1;
    if (position < 1) return;
    SeriesNode* node = series->Next;
    for (int64_t i = 1; node && i < position; ++i) node = node->Next;
    if (node) pair = ValuePair{node->X, node->Y};
}
