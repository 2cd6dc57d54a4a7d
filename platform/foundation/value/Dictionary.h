#pragma once
// pf::Dictionary: string keys to values, keeping the order keys were first set.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

class Value;

class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    // Defined where Value is complete: the entries hold values by value.
    std::size_t size() const;
    std::size_t count() const { return size(); }
    bool empty() const;

    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // The value under key, or nullptr.
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    // The value under key, or a null value.
    const Value& get(const std::string& key) const;
    // Replaces the value in place (keeping the key's position) or appends.
    void set(const std::string& key, Value value);
    bool remove(const std::string& key);
    void clear();
    // Creates a null entry when missing.
    Value& operator[](const std::string& key);

    std::vector<std::string> keys() const;
    std::vector<Value> values() const;

    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    bool operator==(const Dictionary& other) const;  // order-insensitive, as dictionaries compare

private:
    // Larger dictionaries keep a key index, maintained on every change so
    // that reading stays free of hidden writes (and safe from many threads).
    static constexpr std::size_t kIndexThreshold = 16;
    void rebuildIndex();
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace pf
