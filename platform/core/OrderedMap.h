#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace core {

// A map that iterates in insertion order, with average O(1) lookup, insert
// and erase. Entries live in a list, indexed by a hash set of list positions,
// so references and iterators to an entry stay valid until that entry is
// erased. Erasing an entry keeps the order of the rest; inserting a key again
// after erasing it puts it at the end.
//
// To change the map while walking it, walk Keys() (a snapshot) and look each
// key up, or use the iterator that erase(it) returns.
template <typename K, typename V, typename Hash = std::hash<K>, typename KeyEqual = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using size_type = std::size_t;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    for (const auto& entry : init) insert(entry);
  }
  OrderedMap(const OrderedMap& other) : entries_(other.entries_) { Reindex(); }
  OrderedMap(OrderedMap&& other) noexcept = default;
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      OrderedMap copy(other);
      swap(copy);
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept = default;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator cbegin() const { return entries_.cbegin(); }
  const_iterator cend() const { return entries_.cend(); }

  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void clear() {
    index_.clear();
    entries_.clear();
  }

  iterator find(const K& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : *it;
  }
  const_iterator find(const K& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? entries_.cend() : const_iterator(*it);
  }
  bool contains(const K& key) const { return index_.find(key) != index_.end(); }

  V& at(const K& key) {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
    return it->second;
  }
  const V& at(const K& key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
    return it->second;
  }

  // Inserts only when the key is absent; the bool says whether it was.
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if (const auto it = index_.find(key); it != index_.end()) return {*it, false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    return {Index(std::prev(entries_.end())), true};
  }
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
    if (const auto it = index_.find(key); it != index_.end()) return {*it, false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    return {Index(std::prev(entries_.end())), true};
  }

  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> insert(value_type&& entry) { return try_emplace(entry.first, std::move(entry.second)); }

  // Replaces the value of an existing key in place (keeping its position), or
  // appends a new entry.
  template <typename M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto result = try_emplace(key, std::forward<M>(value));
    if (!result.second) result.first->second = std::forward<M>(value);
    return result;
  }

  V& operator[](const K& key) { return try_emplace(key).first->second; }
  V& operator[](K&& key) { return try_emplace(std::move(key)).first->second; }

  // Returns the number of entries erased (0 or 1).
  size_type erase(const K& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return 0;
    const iterator entry = *it;
    index_.erase(it);
    entries_.erase(entry);
    return 1;
  }
  // Returns the entry after the erased one.
  iterator erase(const_iterator pos) {
    index_.erase(index_.find(pos->first));
    return entries_.erase(pos);
  }
  iterator erase(iterator pos) { return erase(const_iterator(pos)); }

  // The keys in order, as a copy that later changes do not affect.
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
  }

  void swap(OrderedMap& other) noexcept {
    entries_.swap(other.entries_);
    index_.swap(other.index_);
  }

  // Same entries in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  struct IndexHash {
    using is_transparent = void;
    Hash hash;
    std::size_t operator()(const K& key) const { return hash(key); }
    std::size_t operator()(const iterator& it) const { return hash(it->first); }
  };
  struct IndexEqual {
    using is_transparent = void;
    KeyEqual equal;
    static const K& KeyOf(const K& key) { return key; }
    static const K& KeyOf(const iterator& it) { return it->first; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return equal(KeyOf(a), KeyOf(b));
    }
  };

  iterator Index(iterator entry) {
    try {
      index_.insert(entry);
    } catch (...) {
      entries_.erase(entry);
      throw;
    }
    return entry;
  }

  void Reindex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.insert(it);
  }

  std::list<value_type> entries_;
  std::unordered_set<iterator, IndexHash, IndexEqual> index_;
};

}  // namespace core
