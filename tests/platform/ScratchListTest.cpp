#include "platform/ScratchList.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

// A pool of its own element type, so other code's borrowing does not disturb the counts.
struct Item {
    int v;
};

TEST(ScratchList, ABorrowedListComesBackEmptyWithItsCapacity) {
    const int* data = nullptr;
    std::size_t capacity = 0;
    {
        ScratchList<Item> a;
        for (int i = 0; i < 100; ++i) a->push_back({i});
        data = &(*a)[0].v;
        capacity = a->capacity();
    }
    ScratchList<Item> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), capacity);
    again->push_back({7});
    EXPECT_EQ(&(*again)[0].v, data) << "the same storage is handed out again";
}

TEST(ScratchList, NestedBorrowsGetDistinctListsAndAllReturn) {
    const std::size_t pooled = ScratchList<Item>::Pooled();
    {
        ScratchList<Item> outer;
        outer->push_back({1});
        {
            ScratchList<Item> inner; // a handler borrowing while its caller holds one
            inner->push_back({2});
            EXPECT_NE(&*outer, &*inner);
            EXPECT_EQ(outer->size(), 1u);
            EXPECT_EQ((*outer)[0].v, 1);
        }
        EXPECT_EQ((*outer)[0].v, 1);
    }
    EXPECT_EQ(ScratchList<Item>::Pooled(), std::max<std::size_t>(pooled, 2));
}

} // namespace
