#pragma once
// A map from key text to value that is walked in one fixed order: that of a hash table with 17
// buckets, each new key at the head of its bucket, buckets walked 0 to 16. The catalogue walk
// and the item visiting order (the order of UPS traffic and of settings-file lines) are defined
// by this order, so it is reproduced exactly rather than approximated.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>

namespace varnel {

// The key hash: every (1 + length / 10)-th character, multiply then exclusive-or.
inline uint32_t KeyHash(const std::string& key) {
    uint32_t hash = 2166136261u;
    size_t step = 1 + key.size() / 10;
    for (size_t i = 0; i < key.size(); i += step)
        hash = (hash * 16777619u) ^ static_cast<unsigned char>(key[i]);
    return hash;
}

template <typename Value>
class CKeyHashMap {
public:
    static constexpr size_t kBuckets = 17;
    using Entry = std::pair<std::string, Value>;

    // Inserts or replaces. A replaced entry keeps its place. Returns true when the key existed.
    bool Set(const std::string& key, Value value) {
        auto& bucket = buckets_[KeyHash(key) % kBuckets];
        for (auto& e : bucket) {
            if (e.first == key) {
                e.second = std::move(value);
                return true;
            }
        }
        bucket.emplace_front(key, std::move(value));
        return false;
    }

    Value* Find(const std::string& key) {
        for (auto& e : buckets_[KeyHash(key) % kBuckets])
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const Value* Find(const std::string& key) const {
        return const_cast<CKeyHashMap*>(this)->Find(key);
    }

    size_t Size() const {
        size_t n = 0;
        for (const auto& b : buckets_) n += b.size();
        return n;
    }

    // Visits every entry in the fixed order.
    template <typename F>
    void ForEach(F&& f) {
        for (auto& b : buckets_)
            for (auto& e : b) f(e.first, e.second);
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& b : buckets_)
            for (const auto& e : b) f(e.first, e.second);
    }

private:
    std::array<std::list<Entry>, kBuckets> buckets_;
};

}  // namespace varnel
