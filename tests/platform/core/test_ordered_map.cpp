#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace {

using Map = core::OrderedMap<std::string, int>;

std::vector<std::pair<std::string, int>> Entries(const Map& map) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [key, value] : map) out.emplace_back(key, value);
  return out;
}

using E = std::vector<std::pair<std::string, int>>;

TEST(OrderedMap, KeepsInsertionOrderThroughEraseAndReinsert) {
  Map map;
  map["c"] = 1;
  map["a"] = 2;
  map["b"] = 3;
  EXPECT_EQ(Entries(map), (E{{"c", 1}, {"a", 2}, {"b", 3}}));

  EXPECT_EQ(map.erase("a"), 1u);
  EXPECT_EQ(map.erase("a"), 0u);
  EXPECT_EQ(Entries(map), (E{{"c", 1}, {"b", 3}}));

  map["a"] = 4;  // back at the end
  EXPECT_EQ(Entries(map), (E{{"c", 1}, {"b", 3}, {"a", 4}}));

  map["c"] = 5;  // an existing key keeps its place
  map.insert_or_assign("b", 6);
  EXPECT_EQ(Entries(map), (E{{"c", 5}, {"b", 6}, {"a", 4}}));
  EXPECT_EQ(map.Keys(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(OrderedMap, InsertFailsForAnExistingKey) {
  Map map;
  auto [first, inserted] = map.try_emplace("k", 1);
  EXPECT_TRUE(inserted);
  auto [again, insertedAgain] = map.try_emplace("k", 2);
  EXPECT_FALSE(insertedAgain);
  EXPECT_EQ(again, first);
  EXPECT_EQ(map.insert({"k", 3}).second, false);
  EXPECT_EQ(map.at("k"), 1);
  EXPECT_EQ(map.size(), 1u);
}

TEST(OrderedMap, Lookup) {
  Map map{{"x", 1}, {"y", 2}};
  EXPECT_TRUE(map.contains("x"));
  EXPECT_FALSE(map.contains("z"));
  EXPECT_EQ(map.find("z"), map.end());
  ASSERT_NE(map.find("y"), map.end());
  EXPECT_EQ(map.find("y")->second, 2);
  EXPECT_THROW(map.at("z"), std::out_of_range);
  const Map& constMap = map;
  EXPECT_EQ(constMap.at("x"), 1);
  EXPECT_EQ(constMap.find("x")->first, "x");
  EXPECT_FALSE(map.contains("z"));  // lookups do not insert
  EXPECT_EQ(map.size(), 2u);
}

TEST(OrderedMap, EraseWhileIterating) {
  core::OrderedMap<int, int> map;
  for (int i = 0; i < 10; ++i) map[i] = i * i;
  for (auto it = map.begin(); it != map.end();) {
    it = it->first % 2 ? map.erase(it) : std::next(it);
  }
  std::vector<int> keys = map.Keys();
  EXPECT_EQ(keys, (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_FALSE(map.contains(3));
  EXPECT_EQ(map.at(4), 16);
}

TEST(OrderedMap, KeysSnapshotSurvivesChanges) {
  Map map{{"a", 1}, {"b", 2}, {"c", 3}};
  std::vector<std::string> visited;
  for (const auto& key : map.Keys()) {
    if (!map.contains(key)) continue;  // erased by an earlier step
    visited.push_back(key);
    if (key == "a") {
      map.erase("b");
      map["d"] = 4;  // added during the walk: not in the snapshot
    }
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(OrderedMap, ReferencesStayValidAcrossGrowthAndOtherErases) {
  Map map;
  int& first = map["first"];
  first = 7;
  for (int i = 0; i < 2000; ++i) map["k" + std::to_string(i)] = i;
  for (int i = 0; i < 2000; i += 2) map.erase("k" + std::to_string(i));
  EXPECT_EQ(&map["first"], &first);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(map.size(), 1001u);
  EXPECT_EQ(map.Keys()[1], "k1");
}

TEST(OrderedMap, CopyIsIndependent) {
  Map original{{"a", 1}, {"b", 2}};
  Map copy = original;
  copy["a"] = 10;
  copy.erase("b");
  copy["c"] = 3;
  EXPECT_EQ(Entries(original), (E{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(Entries(copy), (E{{"a", 10}, {"c", 3}}));
  EXPECT_NE(&copy.find("a")->second, &original.find("a")->second);

  Map assigned;
  assigned["z"] = 0;
  assigned = original;
  original.clear();
  EXPECT_EQ(Entries(assigned), (E{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(assigned.erase("a"), 1u);
  EXPECT_EQ(Entries(assigned), (E{{"b", 2}}));
}

TEST(OrderedMap, MoveKeepsEntriesFindable) {
  Map source{{"a", 1}, {"b", 2}};
  int* value = &source["b"];
  Map moved = std::move(source);
  EXPECT_EQ(&moved["b"], value);
  EXPECT_EQ(moved.erase("a"), 1u);
  EXPECT_EQ(Entries(moved), (E{{"b", 2}}));
  Map target;
  target = std::move(moved);
  EXPECT_TRUE(target.contains("b"));
}

TEST(OrderedMap, ClearAndReuse) {
  Map map{{"a", 1}};
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.contains("a"));
  map["b"] = 2;
  map["a"] = 3;
  EXPECT_EQ(Entries(map), (E{{"b", 2}, {"a", 3}}));
}

TEST(OrderedMap, MoveOnlyValues) {
  core::OrderedMap<int, std::unique_ptr<int>> map;
  map.try_emplace(1, std::make_unique<int>(5));
  map[2] = std::make_unique<int>(6);
  EXPECT_EQ(*map.at(1), 5);
  EXPECT_EQ(*map.at(2), 6);
}

struct CollidingHash {
  std::size_t operator()(int) const { return 0; }
};

// Random operations against a plain vector model, with a good and a
// degenerate hash.
template <typename M>
void CheckAgainstModel(unsigned seed) {
  std::mt19937 rng(seed);
  M map;
  std::vector<std::pair<int, int>> model;
  auto inModel = [&](int key) {
    return std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
  };
  for (int step = 0; step < 3000; ++step) {
    const int key = static_cast<int>(rng() % 40);
    const int value = static_cast<int>(rng() % 1000);
    switch (rng() % 4) {
      case 0: {
        const bool inserted = map.try_emplace(key, value).second;
        const bool expected = inModel(key) == model.end();
        ASSERT_EQ(inserted, expected);
        if (expected) model.emplace_back(key, value);
        break;
      }
      case 1: {
        map[key] = value;
        if (auto it = inModel(key); it != model.end()) {
          it->second = value;
        } else {
          model.emplace_back(key, value);
        }
        break;
      }
      default: {
        const auto it = inModel(key);
        ASSERT_EQ(map.erase(key), it == model.end() ? 0u : 1u);
        if (it != model.end()) model.erase(it);
        break;
      }
    }
    ASSERT_EQ(map.size(), model.size());
  }
  std::vector<std::pair<int, int>> actual;
  for (const auto& [k, v] : map) actual.emplace_back(k, v);
  EXPECT_EQ(actual, model);
  for (const auto& [k, v] : model) EXPECT_EQ(map.at(k), v);
}

TEST(OrderedMap, MatchesAModel) {
  CheckAgainstModel<core::OrderedMap<int, int>>(1);
  CheckAgainstModel<core::OrderedMap<int, int, CollidingHash>>(2);
}

}  // namespace
