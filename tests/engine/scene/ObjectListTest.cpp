/*
 * Checks the intrusive list by running it beside a plain vector of pointers that goes through the
 * same links, unlinks and sorts, and by changing it from inside a ForEach walk. The vector is the
 * truth: count, iterators and the links in both directions must agree with it after each step.
 */
#include <gmock/gmock.h>

#include <random>

#include "engine/scene/LumoObjectList.h"

namespace {

struct Item {
    LumoObjectList<Item>::Entry entry;
    int key = 0;
};

TEST(ObjectListTest, BehavesLikeAPlainArrayWhateverLeavesIt) {
    std::mt19937 random(1);
    LumoObjectList<Item> list;
    std::vector<Item*> expected;
    Item items[12];
    const auto less = [](const Item* a, const Item* b) { return a->key < b->key; };
    for (int step = 0; step < 5000; ++step) {
        Item& item = items[random() % std::size(items)];
        // Half the steps leave the item out of the list, so this also runs on entries that aren't
        // linked.
        item.entry.Unlink();
        std::erase(expected, &item);
        if (random() % 2 == 0) {
            // Three keys among twelve items make ties common, so a sort that reorders equal items
            // would part from std::stable_sort.
            item.key = static_cast<int>(random() % 3);
            item.entry.Link(list, item);
            expected.push_back(&item);
        }
        if (random() % 32 == 0) {
            list.Sort(less);
            std::stable_sort(expected.begin(), expected.end(), less);
        }

        ASSERT_EQ(list.GetCount(), expected.size());
        ASSERT_EQ(std::vector(list.begin(), list.end()), expected);
        std::vector<Item*> forward, backward;
        for (Item* at = list.GetFirst(); at; at = at->entry.GetNext()) forward.push_back(at);
        for (Item* at = list.GetLast(); at; at = at->entry.GetPrevious()) backward.insert(backward.begin(), at);
        ASSERT_EQ(forward, expected);
        ASSERT_EQ(backward, expected);
    }
}

TEST(ObjectListTest, AWalkMeetsWhatJoinsBeforeItsLastVisitAndNothingThatLeft) {
    LumoObjectList<Item> list;
    Item items[6];
    for (const int i : {0, 1, 2, 3}) items[i].entry.Link(list, items[i]);
    std::vector<std::ptrdiff_t> visited;
    list.ForEach([&](Item& item) {
        visited.push_back(&item - items);
        if (&item == &items[0]) {
            for (const int i : {0, 1, 3}) items[i].entry.Unlink();
            items[4].entry.Link(list, items[4]);
        } else if (&item == &items[4]) {
            items[5].entry.Link(list, items[5]);
        }
    });
    // Item 0's visit leaves 2 and 4 in the list. Item 4 is then the last visited, so item 5,
    // linked during that visit, is not met.
    EXPECT_THAT(visited, testing::ElementsAre(0, 2, 4));
}

}  // namespace
